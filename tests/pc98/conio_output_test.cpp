// ConPuts and ConPrintf: where text lands, wrapping, scrolling and double-byte characters.
#include "console_fixture.h"
#include "support/machine_state.h"

#include <string>

using testing_support::State;

namespace {

// Shift-JIS spellings used below.
#define KAN "\x8A\xBF"    // a kanji, two columns
#define HALF_A "\x85\x60" // JIS row 9 "A", one column
#define BOX "\x86\xA2"    // NEC box drawing, two columns

TEST_F(ConsoleTest, TextGoesAtTheCursorInTheCurrentAttribute) {
  SetTextAttr(4);
  gotoxy(3, 2);
  ConPuts("ab");
  EXPECT_EQ(Row(2), "  ab");
  EXPECT_EQ(Attr(3, 2), 0x41);
  EXPECT_EQ(WhereX(), 5);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, LineFeedKeepsTheColumnAndCarriageReturnGoesToTheLeftEdge) {
  SetWindow(5, 3, 20, 10);
  ConPuts("ab\ncd\n\ref\n\r");
  EXPECT_EQ(Row(3), "    ab");
  EXPECT_EQ(Row(4), "      cd");
  EXPECT_EQ(Row(5), "    ef");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 4);
}

TEST_F(ConsoleTest, OutputStaysInsideTheWindow) {
  SetWindow(11, 5, 14, 6); // 4 columns, 2 rows
  ConPuts("abcdefghij");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "          efgh"); // "abcd" scrolled away
  EXPECT_EQ(Row(6), "          ij");
  EXPECT_EQ(Row(7), "");
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, ScrollingMovesOnlyTheWindowAndBlanksItsLastRow) {
  gotoxy(1, 1);
  ConPuts("outside");
  SetWindow(3, 2, 6, 3);
  SetTextAttr(2);
  ConPuts("a\n\rb\n\rc");
  EXPECT_EQ(Row(1), "outside");
  EXPECT_EQ(Row(2), "  b");
  EXPECT_EQ(Row(3), "  c");
  EXPECT_EQ(Attr(4, 3), 0xE1); // the new row is blank in the default attribute
  EXPECT_EQ(Attr(3, 2), 0x81); // the moved cell keeps its own
}

// The cursor wraps as soon as a character fills the last column, so text ending in the
// window's last cell scrolls it at once.
TEST_F(ConsoleTest, FillingTheLastCellScrollsAtOnce) {
  SetWindow(1, 1, 4, 2);
  ConPuts("abcdefgh");
  EXPECT_EQ(Row(1), "efgh");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, DoubleByteCharactersTakeTwoColumnsAndAreNotSplit) {
  SetWindow(1, 1, 5, 3);
  ConPuts("a" KAN "b" KAN); // the second kanji would start in the last column
  EXPECT_EQ(Char(2, 1), 0x4114);
  EXPECT_EQ(Char(3, 1), 0x4194);
  EXPECT_EQ(Char(4, 1), 'b');
  EXPECT_EQ(Char(5, 1), 0x20);
  EXPECT_EQ(Row(2), KAN);
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, DoubleByteCharacterNeverFitsAOneColumnWindow) {
  SetWindow(10, 1, 10, 3);
  ConPuts("a" KAN "b");
  EXPECT_EQ(Char(10, 1), 'a');
  EXPECT_EQ(Char(10, 2), 'b');
  EXPECT_EQ(Char(11, 1), 0x20);
}

TEST_F(ConsoleTest, HalfWidthRowsTakeOneColumn) {
  ConPuts(HALF_A "x" BOX "y");
  EXPECT_EQ(Char(1, 1), 0x4109);
  EXPECT_EQ(Char(2, 1), 'x');
  EXPECT_EQ(Char(5, 1), 'y');
  EXPECT_EQ(WhereX(), 6);
}

TEST_F(ConsoleTest, BrokenShiftJisShowsTheLeadByteAlone) {
  struct Case {
    const char* what;
    const char* text;
    std::uint16_t cells[3];
  } cases[] = {
      {"lone lead at the end", "a\x8A", {'a', 0x8A, 0x20}},
      {"lead before a control byte", "\x8A\nz", {0x8A, 0x20, 0x20}},
      {"lead before a byte no trail",
       "\x8A"
       "1z",
       {0x8A, '1', 'z'}},
      {"lead past the JIS rows", "\xF0\x40z", {0xF0, '@', 'z'}},
  };
  for (const Case& c : cases) {
    SetTextMode(0);
    ConPuts(c.text);
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(Char(x + 1, 1), c.cells[x]) << c.what << " column " << x + 1;
  }
}

TEST_F(ConsoleTest, ConPrintfFormatsAndPrintsLongOutputWhole) {
  ConPrintf("%d%s", 42, "!");
  EXPECT_EQ(Row(1), "42!");

  // Longer than any fixed buffer: 24 rows of 80 columns, wrapped at the screen's edge.
  SetTextMode(0);
  std::string text;
  for (int i = 0; i < 24 * 80; ++i) text += char('a' + i / 80);
  int n = ConPrintf("%s", text.c_str());
  EXPECT_EQ(n, 24 * 80);
  EXPECT_EQ(Row(1), std::string(80, 'a'));
  EXPECT_EQ(Row(24), std::string(80, 'x'));
  EXPECT_EQ(WhereY(), 25);
}

// While the DOS console shows its function-key line, row 25 is not the window's.
TEST_F(ConsoleTest, FunctionKeyLineKeepsRow25) {
  for (int x = 0; x < 80; ++x) State(m)->text.chars[24 * 80 + x] = 'K';
  State(m)->reserved_rows = 1; // the function-key line
  const std::string keys(80, 'K');

  clrscr();
  EXPECT_EQ(Row(25), keys);
  EXPECT_EQ(Row(24), "");

  gotoxy(1, 25); // beyond the window's last usable row: ignored
  EXPECT_EQ(WhereY(), 1);

  gotoxy(1, 24);
  ConPuts("last\n\rscrolled");
  EXPECT_EQ(Row(23), "last");
  EXPECT_EQ(Row(24), "scrolled");
  EXPECT_EQ(Row(25), keys);

  SetTextMode(0);
  EXPECT_EQ(Row(25), keys);
}

// The cursor left on row 25 while the line was hidden: output after it is shown goes on at
// the last free row rather than under the labels.
TEST_F(ConsoleTest, OutputFromUnderTheFunctionKeyLineMovesUp) {
  gotoxy(1, 24);
  ConPuts("above");
  gotoxy(1, 25);
  State(m)->reserved_rows = 1; // the function-key line
  State(m)->text.chars[24 * 80] = 'K';
  ConPuts("x");
  EXPECT_EQ(Row(23), "above");
  EXPECT_EQ(Row(24), "x");
  EXPECT_EQ(Char(1, 25), 'K');
}

TEST_F(ConsoleTest, EveryChangeRaisesTheScreenVersion) {
  using Step = void (*)();
  const Step steps[] = {
      [] { ConPuts("a"); },          [] { clrscr(); }, [] { gotoxy(2, 2); }, [] { SetCursor(2); },
      [] { SetWindow(2, 2, 9, 9); },
  };
  for (Step step : steps) {
    auto before = State(m)->screen_version;
    step();
    EXPECT_GT(State(m)->screen_version, before);
  }
}

} // namespace
