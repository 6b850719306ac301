// The launcher's command line, option by option.
#include "host/launcher/launcher_options.h"

#include <gtest/gtest.h>

namespace {

using host::launcher::LauncherOptions;
using host::launcher::ParseLauncherOptions;

// The settings as NAME=VALUE, in the order given.
std::string Given(const LauncherOptions& o) {
  // One string carries names, values and order, so one comparison in the test covers them all. The
  // separator goes in once out is non-empty: two settings give "aspect=4:3 keymap=strict", none
  // give "".
  std::string out;
  for (const auto& [setting, value] : o.settings)
    out += (out.empty() ? "" : " ") + std::string(setting->name) + "=" + value;
  return out;
}

// Covers accepted spellings. A value may follow as the next argument or after an equals sign, so
// "--scale 3" and "--scale=3" both give scale=3. A bare --fullscreen means yes, and --window is
// short for frontend=window. Repeats are kept rather than merged: --terminal --window yields two
// frontend entries in command-line order. Values stay as typed, so the tilde in ~/shots is not
// expanded here.
TEST(LauncherOptionsTest, Taken) {
  struct Case {
    std::vector<std::string> args;
    std::string settings, dir;
    bool help, version;
  } cases[] = {
      {{}, "", "", false, false},
      {{"games/mine"}, "", "games/mine", false, false},
      {{"--window"}, "frontend=window", "", false, false},
      {{"--terminal", "--window"}, "frontend=terminal frontend=window", "", false, false},
      {{"--frontend", "headless"}, "frontend=headless", "", false, false},
      {{"--fullscreen"}, "fullscreen=yes", "", false, false},
      {{"--fullscreen=no"}, "fullscreen=no", "", false, false},
      {{"--scale", "3", "DIR"}, "scale=3", "DIR", false, false},
      {{"--scale=3"}, "scale=3", "", false, false},
      {{"--aspect", "4:3", "--keymap", "strict"}, "aspect=4:3 keymap=strict", "", false, false},
      {{"--screenshots", "~/shots", "--record", "a b.txt"},
       "screenshots=~/shots record=a b.txt",
       "",
       false,
       false},
      {{"--help"}, "", "", true, false},
      {{"-h"}, "", "", true, false},
      {{"--version"}, "", "", false, true},
      {{"--", "--window"}, "", "--window", false, false}, // a folder of that name
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so settings from an earlier command line cannot show up in this
    // one.
    LauncherOptions o;
    std::string error;
    // The fields checked below mean something only after a successful parse, so a refusal ends the
    // test here and prints the parser's message.
    ASSERT_TRUE(ParseLauncherOptions(c.args, o, error)) << error;
    EXPECT_EQ(Given(o), c.settings);
    EXPECT_EQ(o.dir, c.dir);
    EXPECT_EQ(o.help, c.help);
    EXPECT_EQ(o.version, c.version);
  }
}

// A refusal returns false and puts the whole message in error, compared here word for word. A
// missing value and an empty one read the same: --scale and --scale= both ask for 1 to 16, while
// "--scale 0" quotes the value it rejects. An empty folder name is refused, unlike no folder at
// all, which parses with dir empty.
TEST(LauncherOptionsTest, RefusedWithWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"-w"}, "unknown option \"-w\""},
      {{"--scale"}, "--scale needs a value: 1 to 16"},
      {{"--scale", "0"}, "--scale is \"0\"; it must be a whole number from 1 to 16"},
      {{"--scale="}, "--scale needs a value: 1 to 16"},
      {{"--aspect", "wide"}, "--aspect is \"wide\"; it must be square or 4:3"},
      {{"--fullscreen=maybe"}, "--fullscreen is \"maybe\"; it must be yes or no"},
      {{"--window=yes"}, "--window takes no value"},
      {{"a", "b"}, "one game folder at most: \"a\" and \"b\" were given"},
      {{""}, "the game folder given is an empty name"},
  };
  for (const Case& c : cases) {
    LauncherOptions o;
    std::string error;
    EXPECT_FALSE(ParseLauncherOptions(c.args, o, error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

} // namespace
