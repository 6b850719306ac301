// The settings file: its lines read, a bad one reported by number, and one setting rewritten
// with every other byte kept.
#include "host/settings_file.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(SettingsFileTest, LinesReadAndBadOnesReportedByNumber) {
  const std::string text = "# my settings\n"
                           "scale = 2\n"
                           "\n"
                           "  ; keymap = strict\n"
                           "aspect=4:3\r\n"     // written on another system
                           "scale = 3\n"        // a later line wins
                           "colour = blue\n"    // 7: no such setting
                           "scale = big\n"      // 8: not a value it takes
                           "fullscreen\n"       // 9: no value at all
                           "screenshots = \n"   // empty: unset
                           "keymap = strict  "; // the last line without its line end
  std::map<std::string, std::string> values;
  std::vector<host::SettingsProblem> problems;
  host::ParseSettingsFile(text, values, problems);
  std::map<std::string, std::string> want = {
      {"scale", "3"}, {"aspect", "4:3"}, {"keymap", "strict"}};
  EXPECT_EQ(values, want);
  // This stops the test when the count is wrong, because the checks below index the vector
  // directly.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].line, 7);
  // rfind with position 0 can match at the start alone, so a result of 0 means the message begins
  // with this text. The rest of the list of names is left open.
  EXPECT_EQ(
      problems[0].message.rfind("no setting is named \"colour\" (the settings are frontend,", 0),
      0u)
      << problems[0].message;
  EXPECT_EQ(problems[1].line, 8);
  EXPECT_EQ(problems[1].message, "scale is \"big\"; it must be a whole number from 1 to 16");
  EXPECT_EQ(problems[2].line, 9);
  EXPECT_EQ(problems[2].message, "\"fullscreen\" is not NAME = VALUE");
}

TEST(SettingsFileTest, OneSettingRewrittenEveryOtherByteKept) {
  // Each row holds a whole file before and after fullscreen is set to yes. A live line is
  // rewritten whole, so its indent and trailing remark go, but its own kind of line end stays.
  // With no live line, one is added at the end; a commented line or a longer name such as
  // fullscreenish does not count as one.
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "fullscreen = yes\n"},
      {"scale = 2\n", "scale = 2\nfullscreen = yes\n"},
      {"scale = 2", "scale = 2\nfullscreen = yes\n"}, // a line end for the last line only
      {"# full\nfullscreen = no\nscale = 2\n", "# full\nfullscreen = yes\nscale = 2\n"},
      {"  fullscreen=no   # old\n", "fullscreen = yes\n"},
      {"fullscreen = no\r\nscale = 2\r\n", "fullscreen = yes\r\nscale = 2\r\n"},
      {"fullscreen = no\nfullscreen = no\n",
       "fullscreen = no\nfullscreen = yes\n"}, // the one that counts
      {"# fullscreen = no\n", "# fullscreen = no\nfullscreen = yes\n"},
      {"fullscreenish = no\n", "fullscreenish = no\nfullscreen = yes\n"},
      {"fullscreen = no", "fullscreen = yes"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::WithSetting(c.before, "fullscreen", "yes"), c.after) << c.before;
}

TEST(SettingsFileTest, RememberedInPlaceThroughALink) {
  testing_support::TempDir dir;
  fs::path kept = dir.Path() / "dotfiles" / "settings.ini";
  fs::create_directories(kept.parent_path());
  // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
  // the mode is changed and the file is read.
  std::ofstream(kept, std::ios::binary) << "# mine\nscale = 2\n";
  // Owner-only access is narrower than what a newly made file usually gets, so the permission
  // check below notices if the file was replaced without its mode being carried over.
  chmod(kept.c_str(), 0600);
  fs::path config = dir.Path() / "config" / "palisander" / "settings.ini";
  fs::create_directories(config.parent_path());
  fs::create_symlink(kept, config);

  std::string error;
  ASSERT_TRUE(host::RememberSetting(config.string(), "fullscreen", "yes", error)) << error;
  // is_symlink looks at the link itself, not its target. Renaming a new file over the config path
  // would turn the link into a plain file and fail here.
  EXPECT_TRUE(fs::is_symlink(config)) << "the link stays a link";
  EXPECT_EQ(testing_support::FileText(kept), "# mine\nscale = 2\nfullscreen = yes\n");
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The distance from a directory iterator to the end iterator is the number of entries: 1 is
  // settings.ini itself, and a leftover temporary file would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1)
      << "nothing left beside it";
}

TEST(SettingsFileTest, AFirstRememberMakesTheFileAndItsFolder) {
  testing_support::TempDir dir;
  fs::path file = dir.Path() / "config" / "palisander" / "settings.ini";
  std::string error;
  ASSERT_TRUE(host::RememberSetting(file.string(), "fullscreen", "no", error)) << error;
  EXPECT_EQ(testing_support::FileText(file), "fullscreen = no\n");
}

// The first argument is used when it is an absolute path. Null, empty and relative values fall
// back to .config under the home folder given second.
TEST(SettingsFileTest, Place) {
  EXPECT_EQ(host::SettingsFilePath("/x/config", "/home/u"), "/x/config/palisander/settings.ini");
  EXPECT_EQ(host::SettingsFilePath(nullptr, "/home/u"), "/home/u/.config/palisander/settings.ini");
  EXPECT_EQ(host::SettingsFilePath("", "/home/u"), "/home/u/.config/palisander/settings.ini");
  EXPECT_EQ(host::SettingsFilePath("relative", "/home/u"),
            "/home/u/.config/palisander/settings.ini")
      << "a relative XDG_CONFIG_HOME is not one";
}

} // namespace
