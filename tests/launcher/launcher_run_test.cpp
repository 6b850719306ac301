// The built launcher run as its user runs it, with a home and settings file of the test's own:
// its help and refusals, the settings file's bad lines, which of file, environment and option
// wins, and the demo started headless to its title screen.
#include "host/settings.h"
#include "support/file_text.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class LauncherRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DEMO_PLAY_DIR) / "quiz.cfg"))
      GTEST_SKIP() << "the demo directory is not built";
    fs::create_directories(start);
    fs::create_directories(config.parent_path());
  }

  // Runs the launcher from `start` with `env` (NAME=value ...) and `args`; standard output and
  // error together.
  std::string Launch(const std::string& args, int& status, const std::string& env = "") {
    std::string clean;
    for (const host::Setting& s : host::Settings()) clean += " -u " + std::string(s.variable);
    return testing_support::RunCommand(
        "cd " + start + " && env -u DISPLAY -u WAYLAND_DISPLAY -u PC98_SETTINGS_FILE" + clean +
            " HOME=" + home + " XDG_CONFIG_HOME=" + home + "/config " + env + " " +
            LAUNCHER_PROGRAM + " " + args + " </dev/null 2>&1",
        status);
  }

  // A script that writes the title screen's text to `dump`, then leaves the game.
  std::string TitleScript(const std::string& name, const std::string& dump) {
    std::string path = dir.File(name);
    std::ofstream(path) << "run\ntext " << dump << "\ntap ESC\nrun\n";
    return path;
  }

  testing_support::TempDir dir;
  std::string home = dir.File("home");
  std::string start = dir.File("start");
  fs::path config = fs::path(home) / "config" / "palisander" / "settings.ini";
};

TEST_F(LauncherRunTest, HelpVersionAndRefusals) {
  int status = 0;
  std::string out = Launch("--help", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.rfind("Usage: palisander [OPTION]... [DIR]\n", 0), 0u) << out;
  EXPECT_NE(out.find("Settings file: " + config.string() + "\n"), std::string::npos) << out;
  for (const host::Setting& s : host::Settings())
    EXPECT_NE(out.find("--" + std::string(s.name)), std::string::npos) << s.name;

  out = Launch("--version", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "palisander " PALISANDER_VERSION "\n");

  struct Case {
    std::string args, message;
  } cases[] = {
      {"--bogus", "palisander: unknown option \"--bogus\"\nTry 'palisander --help'.\n"},
      {"--scale 0", "palisander: --scale is \"0\"; it must be a whole number from 1 to 16\n"
                    "Try 'palisander --help'.\n"},
      {start, "palisander: " + start +
                  " has no quiz.cfg, the list of question sets the game starts with\n"
                  "Try 'palisander --help'.\n"},
  };
  for (const Case& c : cases) {
    out = Launch(c.args, status);
    EXPECT_EQ(status, 2) << c.args;
    EXPECT_EQ(out, c.message);
  }
}

TEST_F(LauncherRunTest, TheDemoStartsHeadlessToItsTitleScreen) {
  std::string dump = dir.File("title.txt");
  int status = 0;
  // A relative script name is the starting folder's, though the game runs in the demo's.
  TitleScript("start/title-script.txt", dump);
  std::string out = Launch("--script title-script.txt", status);
  EXPECT_EQ(status, 1) << out; // the game's status on every end
  EXPECT_NE(testing_support::FileText(dump).find("タイトル"), std::string::npos)
      << testing_support::FileText(dump) << out;
}

// The settings file's values, the environment's and the options', one over the other: each
// script dumps to a file of its own name, so the one that ran tells who won.
TEST_F(LauncherRunTest, OptionsBeatTheEnvironmentWhichBeatsTheFile) {
  std::string from_file = TitleScript("file.txt", dir.File("file.out"));
  std::string from_env = TitleScript("env.txt", dir.File("env.out"));
  std::string from_option = TitleScript("option.txt", dir.File("option.out"));
  struct Case {
    bool file, env, option;
    const char* winner;
  } cases[] = {
      {true, false, false, "file.out"},
      {true, true, false, "env.out"},
      {true, true, true, "option.out"},
      {false, true, true, "option.out"},
  };
  for (const Case& c : cases) {
    for (const char* out : {"file.out", "env.out", "option.out"}) fs::remove(dir.File(out));
    std::ofstream(config) << (c.file ? "script = " + from_file + "\n" : "");
    int status = 0;
    std::string out = Launch(c.option ? "--script " + from_option : "", status,
                             c.env ? "PC98_SCRIPT=" + from_env : "");
    EXPECT_EQ(status, 1) << out;
    for (const char* name : {"file.out", "env.out", "option.out"})
      EXPECT_EQ(fs::exists(dir.File(name)), std::string(name) == c.winner)
          << name << " (" << c.file << c.env << c.option << ")\n"
          << out;
  }
}

TEST_F(LauncherRunTest, ABadLineOfTheSettingsFileIsReportedAndSkipped) {
  std::string script = TitleScript("title-script.txt", dir.File("title.txt"));
  std::ofstream(config) << "# mine\nscale = huge\nscript = " << script << "\n";
  int status = 0;
  std::string out = Launch("", status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_EQ(out.rfind("palisander: " + config.string() +
                          ":2: scale is \"huge\"; it must be a whole number from 1 to 16; the "
                          "line is ignored\n",
                      0),
            0u)
      << out;
  EXPECT_TRUE(fs::exists(dir.File("title.txt"))) << "the other lines hold\n" << out;
}

// The game by itself, started where there is no game, says where to start it.
TEST_F(LauncherRunTest, TheGameAloneOutsideAGameFolderSaysWhereToGo) {
  std::string script = TitleScript("title-script.txt", dir.File("title.txt"));
  int status = 0;
  std::string out = testing_support::RunCommand(
      "cd " + start + " && env -u DISPLAY -u WAYLAND_DISPLAY PC98_FRONTEND=headless PC98_SCRIPT=" +
          script + " " + QUIZ_PROGRAM + " </dev/null 2>&1",
      status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "quiz: cannot open quiz.cfg: No such file or directory\n"
                 "quiz: it reads quiz.cfg in the folder it starts in: start it in a game's "
                 "folder, or start palisander, which finds the demo itself\n");
}

} // namespace
