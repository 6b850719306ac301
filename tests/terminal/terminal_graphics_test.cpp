// Pictures as images, on a terminal played by the test: asked for at the start, used in the
// protocol the terminal answers to (or that PC98_TERMINAL_GRAPHICS names), half blocks where
// it answers to neither, and taken off the screen on every way out.
#include "game_paths.h"
#include "pty_game.h"

#include <csignal>
#include <gtest/gtest.h>

namespace testing_terminal {
namespace {

constexpr char GraphicsQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";
constexpr char KittyImage[] = "\x1b_Ga=T", KittyGone[] = "\x1b_Ga=d,d=A";
constexpr char SixelImage[] = "\x1bP0;1;0q", SixelModeOff[] = "\x1b[?80l";
constexpr char LeaveScreen[] = "\x1b[?1049l";
constexpr char UpperHalf[] = "\u2580";

struct Terminal {
  const char* name;
  std::vector<std::string> settings;
  int cell_width, cell_height; // 0: the terminal does not say
  const char* attributes;      // its answer to the device attributes
  bool kitty;                  // it answers the kitty graphics query
  const char* shows;           // what the picture goes out as
  const char* gone;            // what takes it away on the way out; nullptr: nothing
};

class TerminalGraphics : public testing::TestWithParam<Terminal> {};

TEST_P(TerminalGraphics, ThePictureGoesOutAsTheTerminalCanShowIt) {
  std::string why;
  if (!GameBuilt(why)) GTEST_SKIP() << why;
  const Terminal& t = GetParam();
  PtyGame game;
  game.SetCellDots(t.cell_width, t.cell_height);
  std::vector<std::string> settings = t.settings;
  settings.push_back("PC98_AMBIWIDTH=1");
  ASSERT_TRUE(game.Start(why, "", settings)) << why;
  std::size_t at = game.WaitFor("\x1b[c");
  ASSERT_NE(at, std::string::npos);
  game.Send(std::string("\x1b[?0u") + t.attributes);
  bool asked = game.WaitFor(GraphicsQuery, 0, 1000) != std::string::npos;
  EXPECT_EQ(asked, t.settings.empty()) << "asked only when nothing is set";
  if (asked) game.Send(std::string(t.kitty ? "\x1b_Gi=31;OK\x1b\\" : "") + t.attributes);
  at = game.WaitFor("PALISANDER");
  ASSERT_NE(at, std::string::npos);
  game.Send("\x1b[57400u\x1b[57400;1:3u"); // keypad 1: a question and its picture
  at = game.WaitFor(t.shows, at);
  EXPECT_NE(at, std::string::npos) << "no " << t.name << " picture";
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(), 128 + SIGTERM);
  const std::string& out = game.Output();
  std::size_t leave = out.rfind(LeaveScreen);
  ASSERT_NE(leave, std::string::npos);
  if (t.gone) {
    std::size_t gone = out.rfind(t.gone);
    EXPECT_NE(gone, std::string::npos) << "the picture was left on the screen";
    EXPECT_LT(gone, leave);
  }
  for (const char* other : {KittyImage, SixelImage}) {
    if (std::string(other) != t.shows) {
      EXPECT_EQ(out.find(other), std::string::npos) << other;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalGraphics,
    testing::Values(
        Terminal{"Kitty", {}, 0, 0, "\x1b[?62;22c", true, KittyImage, KittyGone},
        Terminal{"KittyWithSixelToo", {}, 8, 16, "\x1b[?62;4;22c", true, KittyImage, KittyGone},
        Terminal{"Sixel", {}, 8, 16, "\x1b[?63;1;2;4;6c", false, SixelImage, SixelModeOff},
        Terminal{"SixelWithoutItsSize", {}, 0, 0, "\x1b[?63;1;2;4;6c", false, UpperHalf, nullptr},
        Terminal{"Neither", {}, 8, 16, "\x1b[?62;22c", false, UpperHalf, nullptr},
        Terminal{"BlocksSet",
                 {"PC98_TERMINAL_GRAPHICS=blocks"},
                 8,
                 16,
                 "\x1b[?63;4c",
                 false,
                 UpperHalf,
                 nullptr},
        Terminal{"SixelSet",
                 {"PC98_TERMINAL_GRAPHICS=sixel"},
                 8,
                 16,
                 "\x1b[?62c",
                 false,
                 SixelImage,
                 SixelModeOff},
        Terminal{"KittySet",
                 {"PC98_TERMINAL_GRAPHICS=kitty"},
                 0,
                 0,
                 "\x1b[?62c",
                 false,
                 KittyImage,
                 KittyGone}),
    [](const testing::TestParamInfo<Terminal>& info) { return std::string(info.param.name); });

// The boss screen, a terminal made too small and grown again, and Ctrl+C, with a kitty image.
TEST(TerminalGraphicsKitty, TheImageFollowsTheScreenAndGoesWithIt) {
  std::string why;
  if (!GameBuilt(why)) GTEST_SKIP() << why;
  PtyGame game;
  ASSERT_TRUE(game.Start(why, "", {"PC98_AMBIWIDTH=1", "PC98_TERMINAL_GRAPHICS=kitty"})) << why;
  ASSERT_NE(game.WaitFor("\x1b[c"), std::string::npos);
  game.Send("\x1b[?0u\x1b[?62c");
  std::size_t at = game.WaitFor("PALISANDER");
  ASSERT_NE(at, std::string::npos);
  game.Send("\x1b[57400u\x1b[57400;1:3u");
  at = game.WaitFor(KittyImage, at);
  ASSERT_NE(at, std::string::npos) << "no picture with the question";
  game.Send("\x1b[57441;2u\x1b[57441;1:3u"); // Shift: the boss screen, graphics off
  at = game.WaitFor(".seek", at);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(game.Output().rfind(KittyImage), game.Output().find(KittyImage))
      << "the graphics went dark: a new image";
  game.Resize(60, 20);
  std::size_t small = game.WaitFor("at least 80 x 25", at);
  ASSERT_NE(small, std::string::npos);
  EXPECT_GT(game.Output().rfind("\x1b_Ga=d", small), at) << "the image stays while too small";
  game.Resize(80, 25);
  EXPECT_NE(game.WaitFor(KittyImage, small), std::string::npos) << "drawn again when grown";
  game.Send("\x1b[99;5u"); // Ctrl+C
  EXPECT_EQ(game.Wait(), 130);
  std::size_t gone = game.Output().rfind(KittyGone);
  ASSERT_NE(gone, std::string::npos);
  EXPECT_LT(gone, game.Output().rfind(LeaveScreen));
  EXPECT_GT(gone, game.Output().rfind(KittyImage));
}

TEST(TerminalGraphicsSetting, AnUnknownValueIsToldAndNothingRuns) {
  std::string why;
  if (!GameBuilt(why)) GTEST_SKIP() << why;
  PtyGame game;
  ASSERT_TRUE(game.Start(why, "", {"PC98_TERMINAL_GRAPHICS=png"})) << why;
  EXPECT_EQ(game.Wait(), 1);
  EXPECT_NE(game.Output().find("PC98_TERMINAL_GRAPHICS is \"png\"; it must be auto, kitty, sixel "
                               "or blocks"),
            std::string::npos)
      << game.Output();
}

} // namespace
} // namespace testing_terminal
