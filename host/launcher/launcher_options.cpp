/*
 * Reads the arguments once from left to right into LauncherOptions. Each is a folder, one of the
 * fixed options, a setting by name or a shortcut word, tried in that order. Values are checked as
 * they are read, and the first error ends the parse, leaving in `options` what came before it.
 * Help and version only set a flag, so a bad argument after them still fails.
 */
#include "host/launcher/launcher_options.h"

#include <string_view>

namespace host::launcher {
namespace {

bool Take(const Setting& setting, const std::string& option, std::string value,
          LauncherOptions& options, std::string& error) {
  std::string why;
  if (value.empty()) {
    error = option + " needs a value: " + DescribeValues(setting);
    return false;
  }
  if (!CheckSetting(setting, value, why)) {
    error = option + " is \"" + value + "\"; it must be " + why;
    return false;
  }
  options.settings.emplace_back(&setting, std::move(value));
  return true;
}

} // namespace

bool ParseLauncherOptions(const std::vector<std::string>& args, LauncherOptions& options,
                          std::string& error) {
  bool only_dirs = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as folders; after "--" everything does, even a name
    // that starts with a dash.
    if (only_dirs || arg.size() < 2 || arg[0] != '-') {
      if (!options.dir.empty()) {
        error = "one game folder at most: \"" + options.dir + "\" and \"" + arg + "\" were given";
        return false;
      }
      options.dir = arg;
      // An empty folder is refused at once, so a non-empty `dir` above is proof that one was
      // already given.
      if (options.dir.empty()) {
        error = "the game folder given is an empty name";
        return false;
      }
      continue;
    }
    if (arg == "--") {
      only_dirs = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    std::string_view body = arg;
    if (!body.starts_with("--")) {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
    body.remove_prefix(2);
    std::size_t eq = body.find('=');
    // Without "=", `eq` is npos and the name is the whole rest. The split is at the first "=", so
    // a value may hold more of them.
    std::string_view name = body.substr(0, eq);
    std::string option = "--" + std::string(name);
    const Setting* setting = FindSetting(name);
    if (!setting) {
      const Setting* owner = FindShortcut(name);
      if (!owner) {
        error = "unknown option \"" + arg + "\"";
        return false;
      }
      if (eq != std::string_view::npos) {
        error = option + " takes no value";
        return false;
      }
      // The shortcut's own word is the value: --window stores "window" under the setting that
      // lists it.
      options.settings.emplace_back(owner, std::string(name));
      continue;
    }
    if (eq != std::string_view::npos) {
      if (!Take(*setting, option, std::string(body.substr(eq + 1)), options, error)) return false;
    } else if (setting->kind == SettingKind::Switch) {
      // A switch leaves the next argument alone: in "--NAME no", the "no" is read as the folder.
      options.settings.emplace_back(setting, "yes");
    } else if (i + 1 < args.size()) {
      // The next argument is the value whatever it looks like, even with a leading dash; ++i keeps
      // the loop from reading it again.
      if (!Take(*setting, option, args[++i], options, error)) return false;
    } else {
      error = option + " needs a value: " + DescribeValues(*setting);
      return false;
    }
  }
  return true;
}

} // namespace host::launcher
