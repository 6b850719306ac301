/*
 * Checks screen control at two levels: the bytes the escape-sequence functions send, caught by a
 * recording console, and the rows, attributes and cursor that result on a test machine. The byte
 * test installs its own console and clears it at the end, while the screen tests work through the
 * fixture's console.
 */
#include "machine_fixture.h"
#include "pc98/conio.h"
#include "quiz/screen_control.h"

#include <string>

namespace {

// Standard output caught byte for byte.
class RecordingConsole : public dos::Console {
public:
  void Write(const char* bytes, int count) override { out.append(bytes, count); }
  void Clear() override {}
  int GetKey() override { return 0; }
  std::string out;
};

TEST(EscapeSequences, EachGoesOutAsEscThenItsTail) {
  RecordingConsole rec;
  dos::SetConsole(&rec);
  struct Case {
    const char* what;
    void (*send)();
    std::string bytes;
  };
  // Locate sends each coordinate as one raw byte: 300 is 0x12C, so 0x2C goes out. The Locate(0, 5)
  // string needs its length of 6, or it would end at the zero byte.
  const Case cases[] = {
      {"FkeyLineOff", FkeyLineOff, "\x1b[>1h"},
      {"FkeyLineOn", FkeyLineOn, "\x1b[>1l"},
      {"CursorOff", CursorOff, "\x1b[>5h"},
      {"CursorOn", CursorOn, "\x1b[>5l"},
      {"ClearScreen", ClearScreen, "\x1b[2J"},
      {"ClearLine", ClearLine, "\x1b[2K"},
      {"Locate(12, 300)", [] { Locate(12, 300); }, std::string("\x1b[\x0c;\x2cH")},
      {"Locate(0, 5)", [] { Locate(0, 5); }, std::string("\x1b[\0;\x05H", 6)},
  };
  for (const Case& c : cases) {
    rec.out.clear();
    c.send();
    EXPECT_EQ(rec.out, c.bytes) << c.what;
  }
  dos::SetConsole(nullptr);
}

class ScreenControlTest : public MachineTest {};

TEST_F(ScreenControlTest, FunctionKeyLineFollowsTheSequences) {
  ASSERT_TRUE(console.FunctionKeyLine());
  ASSERT_NE(Row(25), "");
  FkeyLineOff();
  EXPECT_FALSE(console.FunctionKeyLine());
  EXPECT_EQ(Row(25), "");
  FkeyLineOn();
  EXPECT_TRUE(console.FunctionKeyLine());
  EXPECT_NE(Row(25), "");
}

TEST_F(ScreenControlTest, GameFrameCoversColumnsOneToFortySix) {
  FkeyLineOff(); // the frame's bottom edge is on row 25
  SetTextMode(0);
  DrawFrame(1, 1, 46, 25, 3);
  // Box characters are two columns wide: corners on 1-2 and 45-46, 21 edge pieces on 3 to 44.
  std::string top = "┌", side = "│", bottom = "└";
  for (int column = 3; column <= 43; column += 2) top += "─", bottom += "─";
  top += "┐", bottom += "┘";
  side += std::string(42, ' ') + "│";
  EXPECT_EQ(Row(1), top);
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(Row(row), side) << "row " << row;
  EXPECT_EQ(Row(25), bottom);
  EXPECT_EQ(Attr(1, 1), 0xA1) << "cyan";
  EXPECT_EQ(Attr(46, 25), 0xA1);
  EXPECT_EQ(Attr(47, 25), pc98::DefaultTextAttr) << "nothing past column 46";
  EXPECT_EQ(WhereX(), 47);
  EXPECT_EQ(WhereY(), 25);
}

TEST_F(ScreenControlTest, OddWidthLeavesTheColumnBeforeTheRightCorners) {
  SetTextMode(0);
  // The corners take columns 3-4 and 10-11. Of the five between, two edge pieces fill 5 to 8 and
  // column 9 stays blank.
  DrawFrame(3, 2, 11, 4, 14); // nine columns wide
  EXPECT_EQ(Row(2), "  ┌── ┐");
  EXPECT_EQ(Row(3), "  │     │");
  EXPECT_EQ(Row(4), "  └── ┘");
}

} // namespace
