// SaveText and RestoreText: the screen's own cell words, 4 bytes a cell.
#include "console_fixture.h"
#include "support/machine_state.h"

#include <cstring>

using testing_support::State;

namespace {

// A cell is its character word, low byte first, then the attribute byte and 0xFF. Attribute 0x204
// is stored as 0x45, and the kanji's halves 0x4114 and 0x4194 come out as 14 41 and 94 41.
TEST_F(ConsoleTest, SaveTextCopiesCellsAsTheScreenHoldsThem) {
  gotoxy(2, 3);
  SetTextAttr(0x204);
  ConPuts("a\x8A\xBF"); // ANK, then a kanji in two cells
  // Three cells of 4 bytes, plus one guard byte that must keep its 0xAA fill.
  std::uint8_t buf[3 * 4 + 1];
  std::memset(buf, 0xAA, sizeof buf);
  ASSERT_EQ(SaveText(2, 3, 4, 3, buf), 1);
  const std::uint8_t expected[] = {'a',  0x00, 0x45, 0xFF, 0x14, 0x41,
                                   0x45, 0xFF, 0x94, 0x41, 0x45, 0xFF};
  EXPECT_EQ(std::memcmp(buf, expected, sizeof expected), 0);
  EXPECT_EQ(buf[12], 0xAA); // nothing past the rectangle
}

TEST_F(ConsoleTest, RestoreTextPutsASavedRectangleBack) {
  // Varied text and colours make a row restored to the wrong place show up in the comparison.
  for (int y = 1; y <= 25; ++y) {
    gotoxy(1, y);
    SetTextColor(y);
    ConPrintf("row %d \x8A\xBF", y);
  }
  std::uint8_t buf[46 * 25 * 4];
  ASSERT_EQ(SaveText(1, 1, 46, 25, buf), 1);
  // A copy, taken before clrscr wipes the live layer. The whole layer can be compared later
  // although 46 columns are saved: the text ends well before column 46, and the rest is blank both
  // times.
  pc98::TextLayer before = State(m)->text;
  clrscr();
  ASSERT_EQ(RestoreText(1, 1, 46, 25, buf), 1);
  EXPECT_EQ(std::memcmp(State(m)->text.chars, before.chars, sizeof before.chars), 0);
  EXPECT_EQ(std::memcmp(State(m)->text.attrs, before.attrs, sizeof before.attrs), 0);
}

TEST_F(ConsoleTest, RectanglesOffTheScreenOrInvertedCopyNothing) {
  // Column 0, column 81 and row 26 are off the screen; the last two have left past right and top
  // past bottom.
  const int bad[][4] = {{0, 1, 5, 5}, {1, 1, 81, 5}, {1, 1, 5, 26}, {6, 1, 5, 5}, {1, 6, 5, 5}};
  // Far smaller than these rectangles would need, so the test relies on refusal before any cell is
  // copied.
  std::uint8_t buf[16] = {};
  for (const auto& r : bad) {
    std::memset(buf, 0xAA, sizeof buf);
    EXPECT_EQ(SaveText(r[0], r[1], r[2], r[3], buf), 0);
    EXPECT_EQ(buf[0], 0xAA);
    EXPECT_EQ(RestoreText(r[0], r[1], r[2], r[3], buf), 0);
  }
  EXPECT_EQ(Row(1), "");
}

TEST_F(ConsoleTest, RestoreLeavesTheFunctionKeyLineAlone) {
  std::uint8_t buf[80 * 4];
  gotoxy(1, 25);
  ConPuts("saved");
  ASSERT_EQ(SaveText(1, 25, 80, 25, buf), 1);
  State(m)->reserved_rows = 1; // the function-key line
  State(m)->text.chars[24 * 80] = 'K';
  // Success is still reported although the reserved row is left unwritten, so the return value
  // does not tell whether cells changed.
  EXPECT_EQ(RestoreText(1, 25, 80, 25, buf), 1);
  EXPECT_EQ(Char(1, 25), 'K');
}

} // namespace
