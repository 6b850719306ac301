/*
 * Reads NAME = VALUE text into a map, changes one setting in such a file, and works out the file's
 * path. Parsing checks each line against the settings table and collects problems instead of
 * stopping at the first. Remembering a value loads the old text, rewrites or appends one line in
 * memory and hands the result over to be written as a whole, so comments, order and other settings
 * are kept.
 */
#include "host/settings_file.h"

#include "files/replace_file.h"
#include "host/settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

namespace fs = std::filesystem;

// Counting CR as a blank lets files with CR LF line ends read like those with LF.
constexpr std::string_view Blanks = " \t\r";

std::string_view Trim(std::string_view s) {
  std::size_t first = s.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

// The test for empty comes first because trimmed[0] must not be read on an empty view. Marks count
// only at the start of a line: a # after a value is part of the value.
bool IsComment(std::string_view trimmed) {
  return trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';';
}

// The name a line sets, or empty for a comment, a blank line or no `=`.
std::string_view NameOf(std::string_view line) {
  std::string_view t = Trim(line);
  if (IsComment(t)) return {};
  std::size_t eq = t.find('=');
  return eq == std::string_view::npos ? std::string_view() : Trim(t.substr(0, eq));
}

// Built from the table, so the message names a new setting without a change here.
std::string KnownNames() {
  std::string names;
  for (const Setting& s : Settings()) names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}

} // namespace

// Results are added to `values`, which is not cleared, so a later line or a later call overrides
// an earlier one. A refused line leaves the earlier value standing.
void ParseSettingsFile(std::string_view text, std::map<std::string, std::string>& values,
                       std::vector<SettingsProblem>& problems) {
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    std::string_view t = Trim(line);
    if (IsComment(t)) continue;
    // Only the first = splits the line, so a value may contain more of them.
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
      problems.push_back({number, "\"" + std::string(t) + "\" is not NAME = VALUE"});
      continue;
    }
    std::string_view name = Trim(t.substr(0, eq));
    std::string_view value = Trim(t.substr(eq + 1));
    const Setting* setting = FindSetting(name);
    if (!setting) {
      problems.push_back({number, "no setting is named \"" + std::string(name) +
                                      "\" (the settings are " + KnownNames() + ")"});
      continue;
    }
    std::string why;
    if (!CheckSetting(*setting, value, why)) {
      problems.push_back(
          {number, std::string(name) + " is \"" + std::string(value) + "\"; it must be " + why});
      continue;
    }
    // An empty value undoes an earlier one: "scale = 3" followed by "scale =" leaves scale out of
    // the map.
    if (value.empty()) {
      values.erase(std::string(name));
    } else {
      values[std::string(name)] = std::string(value);
    }
  }
}

// Replaces the whole line, its indentation included, or appends one when no line sets the name.
// The value is not checked here.
std::string WithSetting(std::string_view text, std::string_view name, std::string_view value) {
  std::string line = std::string(name) + " = " + std::string(value);
  // The last line that sets the name is the one that counts; that one is rewritten.
  std::size_t found = std::string_view::npos, found_end = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view current = text.substr(at, end - at);
    if (NameOf(current) == name) {
      found = at;
      // A line ended by CR LF keeps its CR.
      found_end = !current.empty() && current.back() == '\r' ? end - 1 : end;
    }
    // After a last line without a newline this is one past the size, which ends the loop too.
    at = end + 1;
  }
  std::string out;
  if (found != std::string_view::npos) {
    out.append(text.substr(0, found));
    out += line;
    out.append(text.substr(found_end));
    return out;
  }
  out.append(text);
  // Without this newline the new setting would run on from an unfinished last line.
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out + line + '\n';
}

bool RememberSetting(const std::string& path, std::string_view name, std::string_view value,
                     std::string& error) {
  std::error_code ec;
  fs::path target = path;
  // Through a link to the file it names, so that a settings file kept elsewhere stays a link.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    // When the link cannot be resolved, the path stays as it was given.
    if (!ec) target = resolved;
  }
  std::string text;
  // A file that does not exist counts as empty text. One that exists but cannot be opened must
  // stop here, or its other settings would be replaced by a single line.
  if (std::ifstream in(target, std::ios::binary); in) {
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  } else if (fs::exists(target, ec)) {
    error = "cannot read " + target.string();
    return false;
  }
  // The result in ec is not examined; the outcome of ReplaceFile decides what is returned.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string updated = WithSetting(text, name, value);
  // Replaced as every file of the project is: whole or not at all, its mode, owner and links
  // kept (files/replace_file.h).
  std::string why;
  bool created = false;
  if (files::ReplaceFile(target.string(), updated, why, &created)) return true;
  error = (created ? "cannot write " : "cannot write beside ") + target.string() + ": " + why;
  return false;
}

// Only an absolute XDG_CONFIG_HOME is used; null, empty or relative falls back to .config under
// `home`, so "/h" gives "/h/.config/palisander/settings.ini".
std::string SettingsFilePath(const char* xdg_config_home, const std::string& home) {
  fs::path base = xdg_config_home && xdg_config_home[0] == '/' ? fs::path(xdg_config_home)
                                                               : fs::path(home) / ".config";
  return (base / "palisander" / "settings.ini").string();
}

// An empty HOME counts as unset; then the user database is asked, and the root folder is the last
// resort.
std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

} // namespace host
