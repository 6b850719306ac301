// The launcher, for people: reads the settings file, the environment and the options, then
// starts the game in its folder with the environment its host reads. quiz itself keeps taking
// no arguments.
#include "common/exit_status.h"
#include "host/launcher/launch_plan.h"
#include "host/launcher/launcher_help.h"
#include "host/launcher/launcher_options.h"
#include "host/pictures_folder.h"
#include "host/settings_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace host;
using namespace host::launcher;

constexpr int UsageStatus = exit_status::Usage;     // an option or a folder that cannot be used
constexpr int FailureStatus = exit_status::Failure; // the game cannot be found or entered

int Refuse(const std::string& message, int status) {
  std::cerr << "palisander: " << message << '\n';
  if (status == UsageStatus) std::cerr << "Try 'palisander --help'.\n";
  return status;
}

// Where the launcher itself lies; the game and the installed demo are found from there.
fs::path OwnFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

void ReadSettingsFile(const std::string& path, std::map<std::string, std::string>& values) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return; // none yet: every setting at its default
  std::stringstream text;
  text << in.rdbuf();
  std::vector<SettingsProblem> problems;
  ParseSettingsFile(text.str(), values, problems);
  for (const SettingsProblem& p : problems)
    std::cerr << "palisander: " << path << ":" << p.line << ": " << p.message
              << "; the line is ignored\n";
}

} // namespace

int main(int argc, char** argv) {
  LauncherOptions options;
  std::string error;
  if (!ParseLauncherOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
    return Refuse(error, UsageStatus);
  std::string home = HomeDirectory();
  std::string settings_file = SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), home);
  if (options.help) {
    std::cout << LauncherHelp(settings_file);
    return exit_status::Success;
  }
  if (options.version) {
    std::cout << "palisander " << PALISANDER_VERSION << '\n';
    return exit_status::Success;
  }

  std::error_code ec;
  LaunchInputs inputs;
  ReadSettingsFile(settings_file, inputs.file);
  inputs.environment = [](const char* variable) { return std::getenv(variable); };
  inputs.start_dir = fs::current_path(ec).string();
  inputs.home = home;
  std::string dir = AbsolutePath(options.dir, inputs.start_dir, home);
  inputs.options = std::move(options);
  std::vector<ResolvedSetting> settings = ResolveSettings(inputs);

  fs::path own = OwnFolder();
  std::vector<std::string> demos = {(own / PALISANDER_DEMO_FROM_BIN).lexically_normal().string()};
  // Run from the build tree, the build's own demo.
  if (fs::equivalent(own, PALISANDER_BUILD_APPS_DIR, ec)) demos.push_back(PALISANDER_BUILD_DEMO);
  std::string folder;
  if (!ChooseGameFolder(dir, demos, folder, error))
    return Refuse(error, dir.empty() ? FailureStatus : UsageStatus);
  std::string quiz = (own / "quiz").string();
  if (access(quiz.c_str(), X_OK) != 0)
    return Refuse("the game is not installed beside the launcher (" + quiz + ")", FailureStatus);

  bool screenshots_set = false;
  for (const ResolvedSetting& r : settings) {
    if (r.origin == Origin::Unset || r.value.empty()) continue;
    setenv(std::string(r.setting->variable).c_str(), r.value.c_str(), 1);
    screenshots_set = screenshots_set || r.setting->name == "screenshots";
  }
  // The game runs in its own folder; its screenshots go where the user looks for pictures.
  if (!screenshots_set)
    setenv(std::string(SettingNamed("screenshots").variable).c_str(),
           PicturesFolder(inputs.start_dir).c_str(), 1);
  setenv(SettingsFileVariable, settings_file.c_str(), 1);

  if (chdir(folder.c_str()) != 0)
    return Refuse("cannot enter " + folder + ": " + std::strerror(errno), FailureStatus);
  char name[] = "quiz";
  char* args[] = {name, nullptr};
  execv(quiz.c_str(), args);
  return Refuse("cannot start " + quiz + ": " + std::strerror(errno), exit_status::CannotStart);
}
