// PC98_ASPECT and PC98_KEYMAP: defaults, the values taken, and a clear refusal of the rest.
#include "host/window/window_settings.h"

#include <gtest/gtest.h>

namespace {

using host::Aspect;
using host::KeyMapKind;

TEST(WindowSettingsTest, ValuesTaken) {
  struct Case {
    const char* aspect;
    const char* keymap;
    Aspect want_aspect;
    KeyMapKind want_keymap;
  } cases[] = {
      {nullptr, nullptr, Aspect::Square, KeyMapKind::DigitsAsKeypad},
      {"", "", Aspect::Square, KeyMapKind::DigitsAsKeypad},
      {"16:10", nullptr, Aspect::Square, KeyMapKind::DigitsAsKeypad},
      {"4:3", "strict", Aspect::FourThree, KeyMapKind::Strict},
  };
  for (const Case& c : cases) {
    host::WindowSettings s;
    std::string error;
    ASSERT_TRUE(host::ParseWindowSettings(c.aspect, c.keymap, s, error)) << error;
    EXPECT_EQ(s.aspect, c.want_aspect);
    EXPECT_EQ(s.keymap, c.want_keymap);
  }
}

TEST(WindowSettingsTest, UnknownValuesAreRefusedByName) {
  struct Case {
    const char* aspect;
    const char* keymap;
    const char* message;
  } cases[] = {
      {"4:4", nullptr, "PC98_ASPECT is \"4:4\"; it must be 4:3 or 16:10 (the default)"},
      {nullptr, "STRICT", "PC98_KEYMAP is \"STRICT\"; it must be strict, or unset for the default"},
  };
  for (const Case& c : cases) {
    host::WindowSettings s;
    s.aspect = Aspect::FourThree;
    std::string error;
    EXPECT_FALSE(host::ParseWindowSettings(c.aspect, c.keymap, s, error));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(s.aspect, Aspect::FourThree) << "left alone on failure";
  }
}

TEST(WindowSettingsTest, DriversThatShowNothingCountOnlyWhenAskedFor) {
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
    EXPECT_EQ(host::IsVisibleVideoDriver(c.driver, c.requested), c.visible)
        << (c.driver ? c.driver : "(none)") << " / " << (c.requested ? c.requested : "(unset)");
  }
}

TEST(WindowSettingsTest, SdlIsAskedOnlyWhenADisplayIsNamed) {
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

} // namespace
