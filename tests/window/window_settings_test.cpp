// The window's settings: defaults, the values taken, and a clear refusal of the rest.
#include "host/window/window_settings.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using host::Aspect;
using host::KeyMapKind;

// The environment of one case: NAME=value entries; a name missing is unset.
host::Environment EnvironmentOf(std::vector<std::string> entries) {
  // The returned closure shares ownership of the strings, so copies of it look at the same
  // entries, and the pointers it hands out stay good while any copy lives.
  auto held = std::make_shared<std::vector<std::string>>(std::move(entries));
  return [held](const char* variable) -> const char* {
    // The "=" is part of what is compared, so a name that only begins another one does not match:
    // "PC98_S=" finds nothing in "PC98_SCALE=1".
    std::string prefix = std::string(variable) + "=";
    // The first matching entry wins. An entry such as "PC98_SCALE=" gives a pointer to an empty
    // string, not null, so the cases can tell a variable set to nothing from one that is unset.
    for (const std::string& e : *held)
      if (e.rfind(prefix, 0) == 0) return e.c_str() + prefix.size();
    return nullptr;
  };
}

TEST(WindowSettingsTest, ValuesTaken) {
  // Unset and empty variables must both end in the defaults. 16:10 is accepted as well and gives
  // Aspect::Square. A scale of 0 is the result when none is given, while 1 and 16 are the two ends
  // of the range that can be asked for.
  struct Case {
    std::vector<std::string> env;
    Aspect want_aspect;
    KeyMapKind want_keymap;
    int want_scale;
    bool want_fullscreen;
  } cases[] = {
      {{}, Aspect::Square, KeyMapKind::DigitsAsKeypad, 0, false},
      {{"PC98_ASPECT=", "PC98_KEYMAP=", "PC98_SCALE=", "PC98_FULLSCREEN="},
       Aspect::Square,
       KeyMapKind::DigitsAsKeypad,
       0,
       false},
      {{"PC98_ASPECT=16:10"}, Aspect::Square, KeyMapKind::DigitsAsKeypad, 0, false},
      {{"PC98_ASPECT=square", "PC98_KEYMAP=keypad"},
       Aspect::Square,
       KeyMapKind::DigitsAsKeypad,
       0,
       false},
      {{"PC98_ASPECT=4:3", "PC98_KEYMAP=strict"}, Aspect::FourThree, KeyMapKind::Strict, 0, false},
      {{"PC98_SCALE=1", "PC98_FULLSCREEN=yes"},
       Aspect::Square,
       KeyMapKind::DigitsAsKeypad,
       1,
       true},
      {{"PC98_SCALE=16", "PC98_FULLSCREEN=no"},
       Aspect::Square,
       KeyMapKind::DigitsAsKeypad,
       16,
       false},
  };
  for (const Case& c : cases) {
    host::WindowSettings s;
    std::string error;
    // A refused row ends the whole test here, since the values compared below would mean nothing
    // after a failed parse.
    ASSERT_TRUE(host::ParseWindowSettings(EnvironmentOf(c.env), s, error)) << error;
    EXPECT_EQ(s.aspect, c.want_aspect);
    EXPECT_EQ(s.keymap, c.want_keymap);
    EXPECT_EQ(s.scale, c.want_scale);
    EXPECT_EQ(s.fullscreen, c.want_fullscreen);
  }
}

TEST(WindowSettingsTest, FoldersComeAsGiven) {
  host::WindowSettings s;
  std::string error;
  ASSERT_TRUE(host::ParseWindowSettings(
      EnvironmentOf({"PC98_SCREENSHOT_DIR=/tmp/shots", "PC98_SETTINGS_FILE=/tmp/s.ini"}), s,
      error));
  EXPECT_EQ(s.screenshots, "/tmp/shots");
  EXPECT_EQ(s.settings_file, "/tmp/s.ini");
  // The same `s` still holds both paths from the first parse, so the empty strings below show that
  // a successful parse replaces old values instead of keeping them where a variable is unset.
  ASSERT_TRUE(host::ParseWindowSettings(EnvironmentOf({}), s, error));
  EXPECT_EQ(s.screenshots, "");
  EXPECT_EQ(s.settings_file, "") << "run without the launcher, nothing is remembered";
}

TEST(WindowSettingsTest, UnknownValuesAreRefusedByName) {
  // Messages are compared whole, so a change of wording must be made here too. "STRICT" pins that
  // case matters, and "2x" that a number followed by other characters is refused.
  struct Case {
    const char* env;
    const char* message;
  } cases[] = {
      {"PC98_ASPECT=4:4", "PC98_ASPECT is \"4:4\"; it must be square or 4:3"},
      {"PC98_KEYMAP=STRICT", "PC98_KEYMAP is \"STRICT\"; it must be keypad or strict"},
      {"PC98_SCALE=0", "PC98_SCALE is \"0\"; it must be a whole number from 1 to 16"},
      {"PC98_SCALE=2x", "PC98_SCALE is \"2x\"; it must be a whole number from 1 to 16"},
      {"PC98_FULLSCREEN=1", "PC98_FULLSCREEN is \"1\"; it must be yes or no"},
  };
  for (const Case& c : cases) {
    host::WindowSettings s;
    // FourThree is not the default, so it serves as a marker: in the keymap, scale and full-screen
    // rows the aspect is unset, and a parser that wrote its defaults into `s` before finding the
    // bad value would leave Square.
    s.aspect = Aspect::FourThree;
    std::string error;
    EXPECT_FALSE(host::ParseWindowSettings(EnvironmentOf({c.env}), s, error));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(s.aspect, Aspect::FourThree) << "left alone on failure";
  }
}

TEST(WindowSettingsTest, DriversThatShowNothingCountOnlyWhenAskedFor) {
  // The request must name the driver in use: "offscreen" counts when "offscreen" was requested,
  // but "dummy" does not when "x11" was. No driver at all is never visible.
  struct Case {
    const char* driver;
    const char* requested;
    bool visible;
  } cases[] = {
      {"x11", nullptr, true},    {"wayland", nullptr, true},       {"offscreen", nullptr, false},
      {"dummy", nullptr, false}, {"offscreen", "offscreen", true}, {"dummy", "x11", false},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    // Null pointers are swapped for words in the failure text, because a null `const char*` must
    // not be streamed.
    EXPECT_EQ(host::IsVisibleVideoDriver(c.driver, c.requested), c.visible)
        << (c.driver ? c.driver : "(none)") << " / " << (c.requested ? c.requested : "(unset)");
  }
}

TEST(WindowSettingsTest, SdlIsAskedOnlyWhenADisplayIsNamed) {
  // One non-empty name out of the three is enough, and an empty string counts the same as an unset
  // one.
  struct Case {
    const char* display;
    const char* wayland;
    const char* driver;
    bool named;
  } cases[] = {
      {":0", nullptr, nullptr, true},
      {nullptr, "wayland-0", nullptr, true},
      {nullptr, nullptr, "x11", true},
      {nullptr, nullptr, nullptr, false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::DisplayNamed(c.display, c.wayland, c.driver), c.named)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
        << (c.driver ? c.driver : "-");
  }
}

TEST(WindowSettingsTest, ADisplayThatCannotBeOpenedIsNamed) {
  // The sentence names just the displays that were given: one alone, two joined by "and", or, with
  // neither, no such clause at all. The driver fallen back to is named each time.
  struct Case {
    const char* display;
    const char* wayland;
    std::string says;
  } cases[] = {
      {":999", nullptr,
       "no display can be opened: the display \":999\" (DISPLAY) cannot be opened (SDL fell back "
       "to its \"offscreen\" video driver, which shows nothing)"},
      {":1", "wayland-9",
       "no display can be opened: the display \":1\" (DISPLAY) and the Wayland display "
       "\"wayland-9\" (WAYLAND_DISPLAY) cannot be opened (SDL fell back to its \"offscreen\" "
       "video driver, which shows nothing)"},
      {nullptr, nullptr,
       "no display can be opened (SDL fell back to its \"offscreen\" video driver, which shows "
       "nothing)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::NoVisibleDisplay(c.display, c.wayland, "offscreen"), c.says);
}

} // namespace
