// The settings file of the launcher, $XDG_CONFIG_HOME/palisander/settings.ini (XDG_CONFIG_HOME
// unset: ~/.config): one setting a line as `NAME = VALUE` with the names of host/settings.h;
// blank lines and lines starting with # or ; are left alone. A later line for a name wins. A
// line that is none of these is reported with its number and ignored, so one typing mistake
// costs only its own line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Set by the launcher for the window: the file where it remembers the full-screen state.
inline constexpr const char* SettingsFileVariable = "PC98_SETTINGS_FILE";

struct SettingsProblem {
  int line = 0; // 1-based
  std::string message;
};

// The file's values by setting name; empty values stand for unset and are left out.
void ParseSettingsFile(std::string_view text, std::map<std::string, std::string>& values,
                       std::vector<SettingsProblem>& problems);

// `text` with the setting `name` at `value`: its last line rewritten, or a line added at the
// end; every other byte as it was.
std::string WithSetting(std::string_view text, std::string_view name, std::string_view value);

// Reads the file, missing or not, and writes it back through WithSetting: the new file is
// written beside it and renamed over it (through a symbolic link to the file it names), so
// the file is never half-written. False with the reason.
bool RememberSetting(const std::string& path, std::string_view name, std::string_view value,
                     std::string& error);

// Where the settings file is: $XDG_CONFIG_HOME when it is an absolute path, else `home`/.config.
std::string SettingsFilePath(const char* xdg_config_home, const std::string& home);

// The user's home folder: HOME, else the password database's.
std::string HomeDirectory();

} // namespace host
