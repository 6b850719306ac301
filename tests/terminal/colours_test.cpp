/*
 * Checks how colours are chosen and written for the terminal, and how its settings are read from
 * text. The colour tests go from picking a depth, through the nearest palette entry, to the digits
 * of the escape parameters. The settings tests pass values straight to the parsers, null standing
 * for an unset variable, and check both the stored result and the message for a refused value.
 */
#include "host/settings.h"
#include "host/terminal/colours.h"
#include "host/terminal/terminal_front_end.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>

namespace host::terminal {
namespace {

TEST(ColourDepth, TwentyFourBitOnlyWhereTheTerminalSaysSo) {
  EXPECT_EQ(ChooseColourDepth("truecolor"), ColourDepth::TrueColour);
  EXPECT_EQ(ChooseColourDepth("24bit"), ColourDepth::TrueColour);
  // Only the exact words count, capitals included; anything else, unset too, falls back to the
  // palette.
  for (const char* value : {"", "256", "yes", "TRUECOLOR"})
    EXPECT_EQ(ChooseColourDepth(value), ColourDepth::Palette256) << value;
  EXPECT_EQ(ChooseColourDepth(nullptr), ColourDepth::Palette256);
}

TEST(ColourDepth, PaletteTakesTheNearestOfCubeAndGreys) {
  struct Case {
    std::uint8_t r, g, b;
    int index;
  };
  // Cube levels are 0, 95, 135, 175, 215, 255, at 16 + 36r + 6g + b; greys are 8 + 10n at 232 + n.
  // For 119, 135 is nearer than 95, so blue step 2 gives 18. Grey 136 is 1 from the cube's 135 but
  // 2 from the ramp's 138, so it takes 16 + 2 * 43 = 102.
  const Case cases[] = {
      {0, 0, 0, 16},        // black: the cube's corner, not system colour 0
      {255, 255, 255, 231}, // white
      {255, 0, 0, 196},     // the text colours are the cube's corners
      {0, 255, 255, 51},    {255, 255, 0, 226}, {0, 0, 119, 18}, // the game's dark blue background
      {128, 128, 128, 244}, // a grey between cube steps goes to the grey ramp
      {136, 136, 136, 102}, // ... unless a cube grey is nearer
      {238, 238, 238, 255}, // the lightest of the ramp
      {100, 0, 0, 52},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NearestPaletteIndex(c.r, c.g, c.b), c.index)
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TEST(ColourDepth, ParametersForEachDepth) {
  std::string out;
  AppendColourParameters(MakeTermColour(1, 2, 250, ColourDepth::TrueColour), false,
                         ColourDepth::TrueColour, out);
  EXPECT_EQ(out, "38;2;1;2;250");
  out.clear();
  AppendColourParameters(MakeTermColour(0, 0, 119, ColourDepth::Palette256), true,
                         ColourDepth::Palette256, out);
  EXPECT_EQ(out, "48;5;18");
}

// Every level's digits, without leading zeros, in both depths.
TEST(ColourDepth, ParametersOfEveryLength) {
  struct Case {
    TermColour colour;
    bool background;
    ColourDepth depth;
    const char* want;
  };
  // A 24-bit colour is packed with red on top, 090A63h being 9, 10, 99; in palette depth the value
  // is the index itself.
  const Case cases[] = {
      {0x000000, false, ColourDepth::TrueColour, "38;2;0;0;0"},
      {0x090A63, true, ColourDepth::TrueColour, "48;2;9;10;99"},
      {0x64FFC8, false, ColourDepth::TrueColour, "38;2;100;255;200"},
      {16, true, ColourDepth::Palette256, "48;5;16"},
      {255, false, ColourDepth::Palette256, "38;5;255"},
  };
  for (const Case& c : cases) {
    // The leading x shows that the parameters are appended and what was there is kept.
    std::string out = "x";
    AppendColourParameters(c.colour, c.background, c.depth, out);
    EXPECT_EQ(out, std::string("x") + c.want);
  }
}

TEST(ColourDepth, NumbersInDecimal) {
  // The smallest int has no positive counterpart, so its digits cannot be had by negating it as an
  // int.
  const std::pair<int, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {10, "10"},
      {80, "80"},
      {12345, "12345"},
      {-1, "-1"},
      {std::numeric_limits<int>::min(), "-2147483648"},
      {std::numeric_limits<int>::max(), "2147483647"},
  };
  for (const auto& [v, want] : cases) {
    std::string out;
    AppendNumber(v, out);
    EXPECT_EQ(out, want);
  }
}

TEST(TerminalSettings, KeymapIsStrictOrUnset) {
  // One object serves all the calls, so "keypad" must actively clear what "strict" set.
  TerminalSettings s;
  std::string error;
  EXPECT_TRUE(ParseTerminalSettings("24bit", nullptr, s, error));
  EXPECT_EQ(s.depth, ColourDepth::TrueColour);
  EXPECT_FALSE(s.strict_digits);
  EXPECT_TRUE(ParseTerminalSettings(nullptr, "", s, error));
  EXPECT_FALSE(s.strict_digits);
  EXPECT_TRUE(ParseTerminalSettings(nullptr, "strict", s, error));
  EXPECT_TRUE(s.strict_digits);
  EXPECT_TRUE(ParseTerminalSettings(nullptr, "keypad", s, error));
  EXPECT_FALSE(s.strict_digits);
  EXPECT_FALSE(ParseTerminalSettings(nullptr, "loose", s, error));
  EXPECT_NE(error.find("PC98_KEYMAP is \"loose\""), std::string::npos) << error;
}

TEST(TerminalSettings, AmbiguousWidthIsOneOrTwoOrAskedFor) {
  struct Case {
    const char* value;
    bool ok;
    int ambiguous;
  };
  // 0 means the terminal is to be asked. The whole value must match, so "2 " and "12" are refused.
  const Case cases[] = {{nullptr, true, 0}, {"", true, 0},      {"1", true, 1},   {"2", true, 2},
                        {"3", false, 0},    {"wide", false, 0}, {"2 ", false, 0}, {"12", false, 0}};
  for (const Case& c : cases) {
    TerminalSettings s;
    std::string error;
    EXPECT_EQ(ParseAmbiguousWidth(c.value, s, error), c.ok) << (c.value ? c.value : "unset");
    if (c.ok) {
      EXPECT_EQ(s.ambiguous, c.ambiguous) << (c.value ? c.value : "unset");
    } else {
      // Searching backwards from position 0 matches only at the start, so the message must begin
      // with these words. The null value is accepted and never gets here.
      EXPECT_EQ(
          error.rfind(std::string("PC98_AMBIWIDTH is \"") + c.value + "\"; it must be 1 or 2", 0),
          0u)
          << error;
    }
  }
  EXPECT_EQ(host::SettingNamed("ambiwidth").variable, AmbiguousWidthVariable);
}

} // namespace
} // namespace host::terminal
