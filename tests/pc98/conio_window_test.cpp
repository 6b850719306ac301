// The text window: SetWindow, gotoxy, WhereX / WhereY, clrscr and SetTextMode.
#include "console_fixture.h"
#include "support/machine_state.h"

using testing_support::State;

namespace {

struct Rect {
  int left, top, right, bottom;
};

// Off the screen or inverted: the window and the cursor stay as they were.
TEST_F(ConsoleTest, BadWindowsAreIgnored) {
  // The first four each cross one screen edge, the next two are inverted, and the last lies wholly
  // off the screen.
  const Rect bad[] = {
      {0, 1, 10, 10}, {1, 0, 10, 10}, {1, 1, 81, 10},   {1, 1, 10, 26},
      {10, 1, 9, 10}, {1, 10, 10, 9}, {-5, -5, -1, -1},
  };
  SetWindow(3, 2, 44, 23);
  // Away from the top left, so a bad call that homed the cursor would be noticed.
  gotoxy(5, 5);
  for (const Rect& r : bad) {
    SetWindow(r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(State(m)->console.left, 3);
    EXPECT_EQ(State(m)->console.bottom, 23);
    EXPECT_EQ(WhereX(), 5);
    EXPECT_EQ(WhereY(), 5);
  }
}

TEST_F(ConsoleTest, WindowPutsTheCursorAtItsTopLeft) {
  SetWindow(3, 2, 44, 23);
  EXPECT_EQ(CursorX(), 3);
  EXPECT_EQ(CursorY(), 2);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  SetWindow(80, 25, 80, 25); // one cell is a window too
  EXPECT_EQ(CursorX(), 80);
  EXPECT_EQ(CursorY(), 25);
}

// Window position 1,1 is the window's own corner, so 42,22 lands on screen column 3 + 41 = 44 and
// row 2 + 21 = 23. A position outside is dropped, not clamped: 80,25 exists on the screen but not
// in this window, and the cursor stays put.
TEST_F(ConsoleTest, GotoxyIsRelativeAndIgnoresPositionsOutsideTheWindow) {
  SetWindow(3, 2, 44, 23); // 42 x 22
  gotoxy(42, 22);
  EXPECT_EQ(CursorX(), 44);
  EXPECT_EQ(CursorY(), 23);
  const int outside[][2] = {{0, 1}, {1, 0}, {43, 1}, {1, 23}, {-1, -1}, {80, 25}};
  for (const auto& p : outside) {
    gotoxy(p[0], p[1]);
    EXPECT_EQ(WhereX(), 42) << p[0] << "," << p[1];
    EXPECT_EQ(WhereY(), 22) << p[0] << "," << p[1];
  }
}

TEST_F(ConsoleTest, ClrscrBlanksOnlyTheWindowInTheDefaultAttribute) {
  // No line feeds are needed: 80 characters fill a row and the cursor wraps to the next.
  for (int y = 1; y <= 4; ++y) ConPrintf("%s", std::string(80, '#').c_str());
  SetWindow(3, 2, 5, 3);
  // Differs from the default on purpose. Blanks in the current attribute would read 0xC5 rather
  // than the 0xE1 expected below.
  SetTextAttr(0x20E);
  clrscr();
  EXPECT_EQ(Row(1), std::string(80, '#'));
  // Columns 3 to 5 are cleared: 2 marks, 3 blanks and 75 marks make 80.
  EXPECT_EQ(Row(2), "##   " + std::string(75, '#'));
  EXPECT_EQ(Row(3), "##   " + std::string(75, '#'));
  EXPECT_EQ(Row(4), std::string(80, '#'));
  EXPECT_EQ(Attr(3, 2), 0xE1);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST_F(ConsoleTest, TextModeResetsWindowAttributeAndCursor) {
  SetWindow(3, 2, 44, 23);
  SetTextAttr(0x40C);
  // Leaves a character and a non-default attribute at screen 3,2 for the mode change to wipe.
  ConPuts("x");
  SetTextMode(0);
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Attr(3, 2), 0xE1);
  EXPECT_EQ(CursorX(), 1);
  EXPECT_EQ(CursorY(), 1);
  EXPECT_EQ(State(m)->console.right, 80);
  EXPECT_EQ(State(m)->console.bottom, 25);
  // The cleared cells do not show which attribute is current, so a new character is printed to
  // prove that it was reset too.
  ConPuts("y");
  EXPECT_EQ(Attr(1, 1), 0xE1);
}

} // namespace
