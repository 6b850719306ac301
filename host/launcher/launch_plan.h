// What the launcher hands the game: the environment the host reads, made from the settings
// file, the environment and the options (each overriding the one before), and the folder the
// game starts in.
#pragma once

#include "host/launcher/launcher_options.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host::launcher {

struct LaunchInputs {
  std::map<std::string, std::string> file; // the settings file's values by name
  std::function<const char*(const char* variable)> environment;
  LauncherOptions options;
  std::string start_dir; // where the launcher was started: relative paths are taken from it
  std::string home;      // for ~/ in the file and in options
};

enum class Origin { Unset, File, Environment, Option };

struct ResolvedSetting {
  const Setting* setting = nullptr;
  Origin origin = Origin::Unset;
  std::string value; // folders and files as absolute paths
};

// Each setting of the table, in its order, with the value that wins.
std::vector<ResolvedSetting> ResolveSettings(const LaunchInputs& inputs);

// "~/x" under `home`, then a relative path under `base`; an empty path stays empty.
std::string AbsolutePath(std::string_view path, const std::string& base, const std::string& home);

// The folder the game runs in: `dir` when given, else the first of `demo_candidates` that holds
// a catalog. False with the message for the user.
bool ChooseGameFolder(const std::string& dir, const std::vector<std::string>& demo_candidates,
                      std::string& folder, std::string& error);

} // namespace host::launcher
