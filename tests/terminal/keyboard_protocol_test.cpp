// The keyboard protocol, on a terminal played by the test: asked for at the start, turned on
// only when the terminal answers, used for presses and releases (Shift alone too), and turned
// off again on the way out.
#include "game_paths.h"
#include "pty_game.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace testing_terminal {
namespace {

constexpr char Query[] = "\x1b[?u\x1b[c";
constexpr char Push[] = "\x1b[>11u";
constexpr char Pop[] = "\x1b[<u";
constexpr char LeaveScreen[] = "\x1b[?1049l";

class KeyboardProtocolTest : public testing::Test {
protected:
  void SetUp() override {
    std::string why;
    if (!GameBuilt(why)) GTEST_SKIP() << why;
    ASSERT_TRUE(game_.Start(why)) << why;
    ASSERT_NE(game_.WaitFor(Query), std::string::npos) << "the terminal was not asked";
  }

  void ExpectModesRestored() {
    termios before = game_.ModesBefore(), now = game_.ModesNow();
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_cflag, before.c_cflag);
  }

  PtyGame game_;
};

TEST_F(KeyboardProtocolTest, UsedWhereTheTerminalHasIt) {
  game_.Send("\x1b[?0u\x1b[?62;22c");
  ASSERT_NE(game_.WaitFor(Push), std::string::npos);
  std::size_t at = game_.WaitFor("PALISANDER");
  ASSERT_NE(at, std::string::npos);

  // Keypad 1 pressed and released in one read still starts the set.
  game_.Send("\x1b[57400u\x1b[57400;1:3u");
  at = game_.WaitFor("第1問", at);
  ASSERT_NE(at, std::string::npos) << "keypad 1 did not start the set";

  // Shift alone opens the boss screen; it stays while Shift is held and after it comes up,
  // and the next press closes it.
  game_.Send("\x1b[57441;2u");
  at = game_.WaitFor(".seek", at);
  ASSERT_NE(at, std::string::npos) << "Shift did not open the boss screen";
  game_.Send("\x1b[57441;2:2u\x1b[57441;2:2u"); // repeats change nothing
  game_.Send("\x1b[57441;1:3u");
  game_.Send("\x1b[57447;2u\x1b[57447;1:3u"); // the right Shift
  at = game_.WaitFor("第1問", at);
  ASSERT_NE(at, std::string::npos) << "Shift did not close the boss screen";

  // Ctrl+C as the protocol reports it.
  game_.Send("\x1b[99;5u");
  EXPECT_EQ(game_.Wait(), 130);
  std::size_t pop = game_.Output().rfind(Pop);
  ASSERT_NE(pop, std::string::npos) << "the protocol was left on";
  EXPECT_LT(pop, game_.Output().rfind(LeaveScreen)) << "turned off after leaving the screen";
  ExpectModesRestored();
}

TEST_F(KeyboardProtocolTest, NotUsedWhereTheTerminalDoesNotAnswer) {
  game_.Send("\x1b[?62;22c"); // device attributes only: no protocol
  std::size_t at = game_.WaitFor("PALISANDER");
  ASSERT_NE(at, std::string::npos);
  game_.Send("1");
  at = game_.WaitFor("第1問", at);
  ASSERT_NE(at, std::string::npos);
  game_.Send("\x1b"); // a lone Esc: the set ends
  at = game_.WaitFor("PALISANDER", at);
  ASSERT_NE(at, std::string::npos);
  game_.Send("\x1b");
  EXPECT_EQ(game_.Wait(), 1);
  EXPECT_EQ(game_.Output().find(Push), std::string::npos);
  EXPECT_EQ(game_.Output().find(Pop), std::string::npos);
  EXPECT_NE(game_.Output().rfind(LeaveScreen), std::string::npos);
  ExpectModesRestored();
}

TEST(TerminalStart, AGameThatEndsBeforeShowingAnythingLeavesTheScreenAlone) {
  std::string why;
  if (!GameBuilt(why)) GTEST_SKIP() << why;
  testing_support::TempDir empty; // no quiz.cfg
  PtyGame game;
  ASSERT_TRUE(game.Start(why, empty.Path().string())) << why;
  EXPECT_EQ(game.Wait(), 1);
  EXPECT_NE(game.Output().find("quiz: cannot open quiz.cfg"), std::string::npos) << game.Output();
  EXPECT_EQ(game.Output().find("\x1b[?1049h"), std::string::npos) << "the screen was switched";
  EXPECT_EQ(game.Output().find(Query), std::string::npos);
  termios before = game.ModesBefore(), now = game.ModesNow();
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(now.c_iflag, before.c_iflag);
}

} // namespace
} // namespace testing_terminal
