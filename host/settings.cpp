/*
 * Holds the constant table of settings, with the lookups, value checks and help wording drawn from
 * it. A caller finds an entry by name or shortcut, then passes it to functions that branch on its
 * kind. Word lists are kept as one string and split at '|' when needed. The table does not change
 * at run time, so pointers and references to its entries stay valid as long as the program runs.
 */
#include "host/settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

using K = SettingKind;

// The order here is the order of --help and of the README's table.
constexpr Setting Table[] = {
    {"frontend", "PC98_FRONTEND", K::Choice, "window|terminal|headless", "window|terminal", 0, 0,
     "where the game is shown; unset: headless when a script is given, else the window where a "
     "display can be opened, else the terminal"},
    {"fullscreen", "PC98_FULLSCREEN", K::Switch, "", "", 0, 0,
     "the window starts full screen; F11 or Alt+Enter change it, and the launcher remembers the "
     "last state in its settings file"},
    {"scale", "PC98_SCALE", K::Whole, "", "", 1, 16,
     "the window's first size in whole multiples of the picture; unset: the largest at which "
     "the window fits the desktop"},
    {"aspect", "PC98_ASPECT", K::Choice, "square|4:3", "", 0, 0,
     "square: the 640 x 400 dots square, as the PC-98 monitor showed them (the default); 4:3: "
     "the window stretches the 400 lines to the height of 480"},
    {"keymap", "PC98_KEYMAP", K::Choice, "keypad|strict", "", 0, 0,
     "keypad: the main-row digits also act as the keypad, for keyboards without one (the "
     "default); strict: they send only their own codes, as on the machine"},
    {"ambiwidth", "PC98_AMBIWIDTH", K::Choice, "1|2", "", 0, 0,
     "the columns the terminal gives East Asian ambiguous characters (① → Greek, box pieces); "
     "unset: the terminal is asked at the start"},
    {"terminal-graphics", "PC98_TERMINAL_GRAPHICS", K::Choice, "auto|kitty|sixel|blocks", "", 0, 0,
     "how the terminal shows the picture: kitty or sixel, an image dot for dot in that protocol; "
     "blocks, two dots a cell in half blocks; auto (the default): an image where the terminal "
     "says it can show one"},
    {"screenshots", "PC98_SCREENSHOT_DIR", K::Folder, "", "", 0, 0,
     "where F12 writes its pictures; unset: the pictures folder (xdg-user-dir PICTURES, else "
     "~/Pictures), else the folder the launcher was started from"},
    {"record", "PC98_RECORD", K::File, "", "", 0, 0,
     "write the session as a headless script to this file, to replay it or send it with a "
     "report (docs/headless.md)"},
    {"script", "PC98_SCRIPT", K::File, "", "", 0, 0,
     "run headless on this script: timed keys and dumps of the screen (docs/headless.md)"},
    {"fonts", "PC98_FONT_DIR", K::Folder, "", "", 0, 0,
     "where the 16-dot fonts are read; unset: Debian's /usr/share/fonts/X11/misc"},
};

// Compares whole words, case included: "kit" does not match "kitty". An empty list has no words,
// so a setting without shortcuts matches nothing.
bool HasWord(std::string_view list, std::string_view word) {
  for (std::string_view w : Words(list))
    if (w == word) return true;
  return false;
}

// `last` stands before the final word and `comma` before the other words after the first: "a|b|c"
// with ", " and " or " gives "a, b or c". A single word gets no separator.
std::string Joined(std::string_view list, std::string_view comma, std::string_view last) {
  std::vector<std::string_view> words = Words(list);
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += i + 1 == words.size() ? last : comma;
    out += words[i];
  }
  return out;
}

} // namespace

// The span views the table itself; nothing is copied.
std::span<const Setting> Settings() {
  return Table;
}

const Setting* FindSetting(std::string_view name) {
  for (const Setting& s : Table)
    if (s.name == name) return &s;
  return nullptr;
}

// An unknown name here is a mistake in the calling code, not in user input, so the program stops
// instead of returning null. The precision in %.*s is needed because a string_view need not end in
// a zero byte.
const Setting& SettingNamed(std::string_view name) {
  if (const Setting* s = FindSetting(name)) return *s;
  std::fprintf(stderr, "palisander: no setting is named %.*s\n", static_cast<int>(name.size()),
               name.data());
  std::abort();
}

// The first entry in table order wins, so a shortcut word has to be unique among all the choice
// settings.
const Setting* FindShortcut(std::string_view word) {
  for (const Setting& s : Table)
    if (s.kind == K::Choice && HasWord(s.shortcuts, word)) return &s;
  return nullptr;
}

// `why` is written only when the value is refused; on success it keeps whatever the caller had in
// it.
bool CheckSetting(const Setting& setting, std::string_view value, std::string& why) {
  if (value.empty()) return true;
  switch (setting.kind) {
  case K::Choice:
    if (HasWord(setting.values, value)) return true;
    why = Joined(setting.values, ", ", " or ");
    return false;
  case K::Switch:
    if (value == "yes" || value == "no") return true;
    why = "yes or no";
    return false;
  case K::Whole: {
    int n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must be used up: "4x" parses as 4 but stops at the x and is refused. A
    // number too large for int sets ec, and "-1" parses but falls below a least of 1.
    if (ec == std::errc() && end == value.data() + value.size() && n >= setting.least &&
        n <= setting.most)
      return true;
    why = "a whole number from " + std::to_string(setting.least) + " to " +
          std::to_string(setting.most);
    return false;
  }
  // Paths are taken as they are; whether they exist is not looked at here.
  case K::Folder:
  case K::File:
    return true;
  }
  // Reached only by a kind outside the enumerators, since each case above returns.
  return true;
}

// Commas stand throughout, unlike the " or " before the last word in CheckSetting's message.
std::string DescribeValues(const Setting& setting) {
  switch (setting.kind) {
  case K::Choice:
    return Joined(setting.values, ", ", ", ");
  case K::Switch:
    return "yes, no";
  case K::Whole:
    return std::to_string(setting.least) + " to " + std::to_string(setting.most);
  case K::Folder:
    return "a folder";
  case K::File:
    return "a file";
  }
  return {};
}

// A choice keeps its bars, as in "square|4:3", which already reads as a usage line.
std::string ValuePlaceholder(const Setting& setting) {
  switch (setting.kind) {
  case K::Choice:
    return std::string(setting.values);
  case K::Switch:
    return "yes|no";
  case K::Whole:
    return "N";
  case K::Folder:
    return "DIR";
  case K::File:
    return "FILE";
  }
  return {};
}

// The comparison is exact, so an empty value, which stands for unset, counts as off.
bool SwitchOn(std::string_view value) {
  return value == "yes";
}

// The words are views into `list`, so its text must outlive the result. An empty list gives no
// words, "a||b" gives an empty one in the middle, and a bar at the very end adds none.
std::vector<std::string_view> Words(std::string_view list) {
  std::vector<std::string_view> words;
  while (!list.empty()) {
    std::size_t bar = list.find('|');
    // Without a further bar, find returns npos and substr takes the rest as the last word.
    words.push_back(list.substr(0, bar));
    if (bar == std::string_view::npos) break;
    list.remove_prefix(bar + 1);
  }
  return words;
}

} // namespace host
