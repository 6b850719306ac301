/*
 * Drives the DOS console with raw bytes and escape sequences and checks the resulting cells,
 * attributes and cursor. Out sends bytes to con, while gotoxy, ConPuts and clrscr go through the
 * console library; both work on one screen and one cursor. Output continues where the last call
 * stopped, so many cases first park the cursor or clear the screen. While the function-key line is
 * shown it holds row 25 and text has 24 rows, which is why several tests end by checking that row
 * again.
 */
#include "dos/dos_console.h"
#include "pc98/console_fixture.h"
#include "support/machine_state.h"

#include <gtest/gtest.h>
#include <string>

using testing_support::State;

namespace {

// The console library's fixture with the DOS console as MS-DOS leaves it for a program.
class DosConsoleTest : public ConsoleTest {
protected:
  // con is already built from m when this body runs, although it is declared last in the class.
  DosConsoleTest() { con.Start(); }

  void Out(const std::string& bytes) { con.Write(bytes.data(), int(bytes.size())); }
  int X() const { return CursorX(); }
  int Y() const { return CursorY(); }

  void ExpectFunctionKeyRow() const {
    const struct {
      int column;
      const char* label;
    } boxes[] = {{5, " C1  "},  {12, " CU  "}, {19, " CA  "}, {26, " S1  "}, {33, " SU  "},
                 {43, "VOID "}, {50, "NWL  "}, {57, "INS  "}, {64, "REP  "}, {71, " ^Z  "}};
    int in_box = 0;
    for (const auto& b : boxes) {
      EXPECT_EQ(Char(b.column, 25), 0xFE) << b.label;
      for (int i = 0; i < 5; ++i) EXPECT_EQ(Char(b.column + 1 + i, 25), b.label[i]) << b.label;
      for (int i = 0; i < 6; ++i) EXPECT_EQ(Attr(b.column + i, 25), 0xE5) << b.label;
      in_box += 6;
    }
    // Ten boxes of six cells make 60, so exactly 20 blanks in the plain attribute must remain; a
    // stray character or attribute between the boxes breaks the sum of 80.
    int plain = 0;
    for (int x = 1; x <= 80; ++x) plain += Attr(x, 25) == 0xE1 && Char(x, 25) == ' ';
    EXPECT_EQ(plain + in_box, 80);
  }

  dos::MachineConsole con{m};
};

TEST_F(DosConsoleTest, StartsCleanWithTheFunctionKeyLine) {
  EXPECT_TRUE(con.FunctionKeyLine());
  EXPECT_EQ(X(), 1);
  EXPECT_EQ(Y(), 1);
  EXPECT_TRUE(State(m)->cursor.visible);
  EXPECT_EQ(Attr(40, 12), 0xE1);
  ExpectFunctionKeyRow();
}

TEST_F(DosConsoleTest, WritesAtTheSharedCursorInItsOwnAttribute) {
  SetTextAttr(0x204);
  gotoxy(5, 3);
  Out("ab\x8A\xBF");
  EXPECT_EQ(Row(3), "    ab\x8A\xBF");
  EXPECT_EQ(Attr(5, 3), 0xE1);
  EXPECT_EQ(Attr(8, 3), 0xE1);
  EXPECT_EQ(WhereX(), 9);
  ConPuts("c"); // and the console library goes on where it stopped
  EXPECT_EQ(Char(9, 3), 'c');
  EXPECT_EQ(Attr(9, 3), 0x45);
}

// The sequences give row before column, the table x before y. A missing or zero parameter counts
// as 1, and too large a value stops at the edge: row 24 here, as the function-key line is shown.
TEST_F(DosConsoleTest, CursorPositioning) {
  const struct {
    const char* seq;
    int x, y;
  } cases[] = {
      {"\x1b[5;10H", 10, 5},   {"\x1b[5;10f", 10, 5},
      {"\x1b[H", 1, 1},        {"\x1b[;7H", 7, 1},
      {"\x1b[3H", 1, 3},       {"\x1b[0;0H", 1, 1},
      {"\x1b[99;99H", 80, 24}, {"\x1b[99999999999;2H", 2, 24},
  };
  for (const auto& c : cases) {
    // Parked away from every expected position, so a sequence that did nothing would fail.
    Out("\x1b[12;40H");
    Out(c.seq);
    EXPECT_EQ(X(), c.x) << c.seq + 1;
    EXPECT_EQ(Y(), c.y) << c.seq + 1;
  }
  Out("\x1b[>1h\x1b[99;1H"); // without the function-key line row 25 is free
  EXPECT_EQ(Y(), 25);
}

TEST_F(DosConsoleTest, ClearScreenAndClearLine) {
  Out("\x1b[3;1Hthree\x1b[4;1Hfour\x1b[4;3H");
  // The cursor stands on column 3, yet the columns to its left are erased too, and it does not
  // move.
  Out("\x1b[2K");
  EXPECT_EQ(Row(3), "three");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(X(), 3);
  EXPECT_EQ(Y(), 4);

  // Goes straight to text memory, since console output cannot reach this row while the line is
  // shown.
  for (int x = 1; x <= 80; ++x) State(m)->text.chars[24 * 80 + x - 1] = '#'; // spoil the labels
  Out("\x1b[2J");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(X(), 1);
  EXPECT_EQ(Y(), 1);
  ExpectFunctionKeyRow(); // drawn afresh

  Out("\x1b[5;1Hx");
  con.Clear();
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Y(), 1);
}

TEST_F(DosConsoleTest, CursorShownAndHidden) {
  // For this private mode h hides and l shows.
  Out("\x1b[>5h");
  EXPECT_FALSE(State(m)->cursor.visible);
  Out("\x1b[>5l");
  EXPECT_TRUE(State(m)->cursor.visible);
}

TEST_F(DosConsoleTest, FunctionKeyLineHiddenAndShown) {
  Out("\x1b[>1h");
  EXPECT_FALSE(con.FunctionKeyLine());
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Attr(5, 25), 0xE1);

  // Hidden, the line is the console library's to use.
  gotoxy(1, 25);
  ConPuts("game");
  EXPECT_EQ(Row(25), "game");

  // Shown again over the cursor's row: the screen moves up rather than hide text.
  Out("\x1b[>1l");
  EXPECT_TRUE(con.FunctionKeyLine());
  EXPECT_EQ(Row(24), "game");
  EXPECT_EQ(Y(), 24);
  ExpectFunctionKeyRow();

  // Shown, no output, scrolling or clearing touches it.
  SetWindow(1, 1, 80, 25);
  // The window includes row 25, but clearing it must still spare the labels.
  clrscr();
  gotoxy(1, 24);
  // Each of the two line feeds on row 24 scrolls once: `one` ends on row 22, `two` on 23 and
  // `three` on 24.
  ConPuts("one\n\rtwo");
  Out("\r\nthree");
  EXPECT_EQ(Row(22), "one");
  EXPECT_EQ(Row(23), "two");
  EXPECT_EQ(Row(24), "three");
  ExpectFunctionKeyRow();
}

TEST_F(DosConsoleTest, LineFeedScrollsTheWholeScreen) {
  Out("\x1b[1;1Htop\x1b[24;5Hbottom\n");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(23), "    bottom");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(X(), 11); // a line feed keeps the column
  ExpectFunctionKeyRow();

  Out("\x1b[>1h\x1b[25;1Hlast\n");
  EXPECT_EQ(Row(24), "last");
  EXPECT_EQ(Row(25), "");
}

TEST_F(DosConsoleTest, OtherSequencesAreSwallowed) {
  // If the console gave up on an overlong sequence before its final letter, the remaining digits
  // would appear as text.
  const std::string overlong = "\x1b[" + std::string(200, '1') + "H";
  const std::string cases[] = {
      "\x1b[31m", "\x1b[J",  "\x1b[0K",  "\x1b[>3h",   "\x1b[?25l",       "\033D",
      "\x1b)3",   "\x1b=  ", "\x1b[5!H", "\x1b[>1;5h", "\x1b[1;2;3;4;5H", overlong,
  };
  for (const std::string& seq : cases) {
    Out("\x1b[2J\x1b[3;3H");
    // The z must land on column 3, where the cursor was put: a sequence byte shown as text or a
    // cursor move would displace it.
    Out(seq + "z");
    EXPECT_EQ(Row(3), "  z") << seq.substr(1);
    EXPECT_EQ(Y(), 3) << seq.substr(1);
    EXPECT_TRUE(con.FunctionKeyLine());
    EXPECT_TRUE(State(m)->cursor.visible);
    EXPECT_FALSE(con.MidSequence());
  }
}

// A byte that cannot continue the sequence cancels it and still takes its own effect: the kanji is
// shown, the carriage return goes to column 1, and the line feed moves from row 2 to row 3.
TEST_F(DosConsoleTest, UnfinishedSequenceGivesWayToText) {
  Out("\x1b[3\x8A\xBF");
  EXPECT_EQ(Row(1), "\x8A\xBF");
  Out("\x1b\rx");
  EXPECT_EQ(Char(1, 1), 'x');
  Out("\x1b[2;1H\x1b[4\na");
  EXPECT_EQ(Row(3), "a");
}

TEST_F(DosConsoleTest, SequencesAndCharactersSplitOverWrites) {
  // Both the sequence and the double-byte character must survive between calls; the pieces
  // together are a move to row 5, column 5, and one kanji.
  for (const char* piece : {"\x1b", "[", "5;", "5", "H", "\x8A", "\xBF"}) Out(piece);
  EXPECT_EQ(Char(5, 5), pc98::SjisCells(0x8A, 0xBF).left);
  EXPECT_EQ(Char(6, 5), pc98::SjisCells(0x8A, 0xBF).right);
  Out("\x8A");
  Out("1"); // no trail byte after all: the lead shows alone
  EXPECT_EQ(Char(7, 5), 0x8A);
  EXPECT_EQ(Char(8, 5), '1');
}

TEST_F(DosConsoleTest, ControlBytes) {
  // Octal escapes end after three digits, whereas a hex escape would absorb a following b or c.
  // The tab moves from column 2 to 9, so b leaves the cursor at 10; 036 homes it without erasing,
  // 032 erases as well.
  const struct {
    const char* bytes;
    const char* row1;
    int x;
  } cases[] = {
      {"abc\bX", "abX", 4}, {"\bX", "X", 2},     {"a\tb", "a       b", 10},
      {"ab\036c", "cb", 2}, {"ab\032c", "c", 2}, {"a\007\001b", "ab", 3},
  };
  for (const auto& c : cases) {
    con.Clear();
    Out(c.bytes);
    EXPECT_EQ(Row(1), c.row1) << c.row1;
    EXPECT_EQ(X(), c.x) << c.row1;
  }
}

// A character in column 80 leaves the cursor there; only the next character wraps.
TEST_F(DosConsoleTest, WrapWaitsForTheNextCharacter) {
  Out(std::string(80, 'a'));
  EXPECT_EQ(X(), 80);
  EXPECT_EQ(Y(), 1);
  // Had column 80 wrapped at once, this line feed would have put b on row 3.
  Out("\r\nb");
  EXPECT_EQ(Row(2), "b");

  Out("\x1b[5;1H" + std::string(81, 'c'));
  EXPECT_EQ(Row(6), "c");

  Out("\x1b[8;80H\x8A\xBF"); // a double-byte character does not fit in column 80
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(Row(9), "\x8A\xBF");
}

// Three words are taken from slots 15, 0 and 1. Only the low byte is returned, so 0x2961 gives
// 0x61, the letter a, and a key without a character gives 0.
TEST_F(DosConsoleTest, GetKeyTakesTheKeyBufferInOrder) {
  pc98::KeyBuffer& keys = State(m)->key_buffer;
  keys.head = 15; // wraps round the end of the buffer
  keys.words[15] = 0x1C0D;
  keys.words[0] = 0x3E00; // a key without a character
  keys.words[1] = 0x2961;
  keys.count = 3;
  EXPECT_EQ(con.GetKey(), 0x0D);
  EXPECT_EQ(con.GetKey(), 0);
  EXPECT_EQ(con.GetKey(), 'a');
  EXPECT_EQ(keys.count, 0);
}

} // namespace
