// How the settings file, the environment and the options meet, and the game's folder.
#include "host/launcher/launch_plan.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using host::launcher::LaunchInputs;
using host::launcher::Origin;

// The reference points into the vector passed in, so that vector must outlive its use. A missing
// name throws, which fails the test with the name shown.
const host::launcher::ResolvedSetting& Of(const std::vector<host::launcher::ResolvedSetting>& all,
                                          std::string_view name) {
  for (const auto& r : all)
    if (r.setting->name == name) return r;
  throw std::runtime_error("no setting " + std::string(name));
}

// The strongest source that has a value wins, and the origin tells which one it was. With 2 in the
// file and 3 in the environment, the result is 3 from the environment; adding the option 4 gives 4
// from the option.
TEST(LaunchPlanTest, OptionsOverTheEnvironmentOverTheFile) {
  struct Case {
    const char* file;   // scale in the settings file, or nullptr
    const char* env;    // PC98_SCALE, or nullptr
    const char* option; // --scale, or nullptr
    const char* want;
    Origin origin;
  } cases[] = {
      {nullptr, nullptr, nullptr, "", Origin::Unset}, {"2", nullptr, nullptr, "2", Origin::File},
      {"2", "3", nullptr, "3", Origin::Environment},  {"2", "3", "4", "4", Origin::Option},
      {nullptr, "3", "4", "4", Origin::Option},       {"2", nullptr, "4", "4", Origin::Option},
      {"2", "", nullptr, "2", Origin::File}, // an empty variable is an unset one
  };
  for (const auto& c : cases) {
    LaunchInputs in;
    if (c.file) in.file["scale"] = c.file;
    // The function answers for one variable and returns null, meaning unset, for the others. It
    // holds c by reference, which is fine because it is used within the same turn of the loop.
    in.environment = [&c](const char* variable) {
      return std::string(variable) == "PC98_SCALE" ? c.env : nullptr;
    };
    if (c.option) in.options.settings.emplace_back(&host::SettingNamed("scale"), c.option);
    auto resolved = host::launcher::ResolveSettings(in);
    EXPECT_EQ(Of(resolved, "scale").value, c.want);
    EXPECT_EQ(Of(resolved, "scale").origin, c.origin);
  }
}

TEST(LaunchPlanTest, PathsAreTakenFromWhereTheLauncherStarted) {
  struct Case {
    const char* path;
    const char* want;
  } cases[] = {
      {"shots", "/start/here/shots"},
      {"../shots", "/start/shots"},
      {"/abs/shots", "/abs/shots"},
      {"~/shots", "/home/u/shots"},
      {"~", "/home/u"},
      {"~other/shots", "/start/here/~other/shots"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::launcher::AbsolutePath(c.path, "/start/here", "/home/u"), c.want) << c.path;

  // One path comes from each source, the file, the environment and an option, to show that
  // relative paths are completed whichever source they came from.
  LaunchInputs in;
  in.file["screenshots"] = "~/Pictures/quiz";
  in.environment = [](const char* variable) {
    return std::string(variable) == "PC98_SCRIPT" ? "title.txt" : nullptr;
  };
  in.options.settings.emplace_back(&host::SettingNamed("record"), "session.txt");
  in.start_dir = "/start/here";
  in.home = "/home/u";
  auto resolved = host::launcher::ResolveSettings(in);
  EXPECT_EQ(Of(resolved, "screenshots").value, "/home/u/Pictures/quiz");
  EXPECT_EQ(Of(resolved, "script").value, "/start/here/title.txt");
  EXPECT_EQ(Of(resolved, "record").value, "/start/here/session.txt");
  EXPECT_EQ(Of(resolved, "scale").value, "") << "only paths are changed";
}

TEST(LaunchPlanTest, TheGamesFolder) {
  testing_support::TempDir dir;
  fs::path game = dir.Path() / "game", empty = dir.Path() / "empty", demo = dir.Path() / "demo";
  fs::create_directories(game);
  fs::create_directories(empty);
  fs::create_directories(demo);
  std::ofstream(game / "quiz.cfg") << "a.q\r\n";
  std::ofstream(demo / "quiz.cfg") << "a.q\r\n";
  std::ofstream(dir.Path() / "plain") << "";
  // A folder given by name is used or refused, and the demos do not stand in for it: the empty
  // folder fails although a good demo is listed. With no folder given, the demos are tried in
  // order, so the empty one is passed over for the next that has a quiz.cfg.
  struct Case {
    std::string dir;
    std::vector<std::string> demos;
    std::string want; // the folder, or the start of the message
    bool ok;
  } cases[] = {
      {game.string(), {demo.string()}, game.string(), true},
      {"", {empty.string(), demo.string()}, demo.string(), true},
      {empty.string(), {demo.string()}, empty.string() + " has no quiz.cfg", false},
      {(dir.Path() / "gone").string(),
       {},
       (dir.Path() / "gone").string() + " does not exist",
       false},
      {(dir.Path() / "plain").string(),
       {},
       (dir.Path() / "plain").string() + " is not a folder",
       false},
      {"", {empty.string()}, "the demo is not installed (no quiz.cfg in " + empty.string(), false},
  };
  for (const auto& c : cases) {
    std::string folder, error;
    bool ok = host::launcher::ChooseGameFolder(c.dir, c.demos, folder, error);
    EXPECT_EQ(ok, c.ok) << c.dir;
    if (ok) {
      EXPECT_EQ(folder, c.want);
    } else {
      // A result of 0 means the message starts with the wanted text; what follows it is left open.
      EXPECT_EQ(error.rfind(c.want, 0), 0u) << error;
    }
  }
}

} // namespace
