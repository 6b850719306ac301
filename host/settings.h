// Every setting of the game's hosts, in one table: its name in the settings file and as the
// launcher's option, the environment variable the host reads, the values it takes, and one
// line of help. The launcher's --help, its reader of the settings file and the README's table
// are all made from it, so a new setting is one more entry in settings.cpp.
//
// On the launcher's command line a setting is `--NAME VALUE` or `--NAME=VALUE`; a switch is
// `--NAME` alone (yes) or `--NAME=no`; a choice may name some of its values as options of
// their own (`--window` for `--frontend window`).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class SettingKind {
  Choice, // one of the words in `values`
  Switch, // yes or no
  Whole,  // a whole number from `least` to `most`
  Folder,
  File,
};

struct Setting {
  std::string_view name;     // in the settings file, and the option --NAME
  std::string_view variable; // the environment variable the host reads
  SettingKind kind;
  std::string_view values;    // Choice: the words, separated by '|'
  std::string_view shortcuts; // Choice: those of its words that are options of their own
  int least = 0, most = 0;    // Whole
  std::string_view help;      // one sentence, without its full stop
};

std::span<const Setting> Settings();

// The setting of that name, or nullptr.
const Setting* FindSetting(std::string_view name);
// The setting of that name, which the caller knows to be in the table.
const Setting& SettingNamed(std::string_view name);
// The choice setting that has `word` as an option of its own (`window`), or nullptr.
const Setting* FindShortcut(std::string_view word);

// Whether the setting takes `value`; false with what it takes in `why` ("square or 4:3",
// "a whole number from 1 to 16"). An empty value stands for unset and is always taken.
bool CheckSetting(const Setting& setting, std::string_view value, std::string& why);

// What the values are, for help texts: "square, 4:3", "yes, no", "1 to 16", "a folder".
std::string DescribeValues(const Setting& setting);

// A value the setting takes as a plain word: "N", "DIR", "FILE", or the choices.
std::string ValuePlaceholder(const Setting& setting);

// yes: true; anything else the switch took: false.
bool SwitchOn(std::string_view value);

// The words of a '|'-separated list (`values`, `shortcuts`), in order.
std::vector<std::string_view> Words(std::string_view list);

} // namespace host
