// The table of settings: the values each kind takes, and the README's table, which must say
// what the table says.
#include "host/font.h"
#include "host/headless.h"
#include "host/settings.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using host::Setting;

// Values are matched exactly: "Square" fails on its capital, and "+2" fails although it reads as a
// number in range. The scale rows sit on both sides of each limit, 0 and 1, then 16 and 17, and
// the twenty-digit row is too big for a 64-bit integer, so an overflow must end in refusal too.
TEST(SettingsTest, ValuesTakenAndRefused) {
  struct Case {
    const char* setting;
    const char* value;
    bool taken;
    const char* why; // when refused
  } cases[] = {
      {"aspect", "square", true, ""},
      {"aspect", "4:3", true, ""},
      {"aspect", "4:4", false, "square or 4:3"},
      {"aspect", "Square", false, "square or 4:3"},
      {"frontend", "headless", true, ""},
      {"frontend", "tty", false, "window, terminal or headless"},
      {"fullscreen", "yes", true, ""},
      {"fullscreen", "true", false, "yes or no"},
      {"scale", "1", true, ""},
      {"scale", "16", true, ""},
      {"scale", "0", false, "a whole number from 1 to 16"},
      {"scale", "17", false, "a whole number from 1 to 16"},
      {"scale", "+2", false, "a whole number from 1 to 16"},
      {"scale", "2.5", false, "a whole number from 1 to 16"},
      {"scale", "99999999999999999999", false, "a whole number from 1 to 16"},
      {"scale", "", true, ""}, // unset
      {"screenshots", "any folder at all", true, ""},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(host::CheckSetting(host::SettingNamed(c.setting), c.value, why), c.taken)
        << c.setting << " = " << c.value;
    // The reason is compared for refused values alone, so what the string holds after a value is
    // taken is not laid down here.
    if (!c.taken) {
      EXPECT_EQ(why, c.why) << c.setting << " = " << c.value;
    }
  }
}

// The bar separates the words. An empty list must give no words at all, not one empty word, so
// that loops over the shortcuts of a setting without any do nothing.
TEST(SettingsTest, WordsOfAList) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(host::Words("square|4:3"), (V{"square", "4:3"}));
  EXPECT_EQ(host::Words("keypad"), (V{"keypad"}));
  EXPECT_EQ(host::Words(""), V{});
}

TEST(SettingsTest, NamesVariablesAndShortcutsAreOneEach) {
  std::set<std::string_view> names, variables;
  for (const Setting& s : host::Settings()) {
    // insert returns a pair whose second part is false when the value was already in the set, so a
    // duplicate name fails at its second appearance and is printed.
    EXPECT_TRUE(names.insert(s.name).second) << s.name;
    EXPECT_TRUE(variables.insert(s.variable).second) << s.variable;
    EXPECT_FALSE(s.help.empty()) << s.name;
    EXPECT_NE(s.help.back(), '.') << s.name << ": the full stop is added where it is shown";
  }
  for (const Setting& s : host::Settings()) {
    // An option of its own must not be the name of a setting.
    for (std::string_view word : host::Words(s.shortcuts)) {
      // A shortcut shares the -- form with setting names, so a word that was both would be
      // ambiguous on the command line.
      EXPECT_EQ(host::FindSetting(word), nullptr) << word;
      // This compares addresses, so s has to be a reference to the table's own entry; a copy would
      // never match. A word listed under two settings also fails here, because one lookup cannot
      // return both.
      EXPECT_EQ(host::FindShortcut(word), &s) << word;
    }
  }
  EXPECT_EQ(host::FindShortcut("headless"), nullptr) << "only the words listed";
}

// The host reads these variables by names of its own.
TEST(SettingsTest, TheHostsReadTheVariablesOfTheTable) {
  // The table and the code that reads the variable each hold the name, and a change to one alone
  // would make the setting do nothing.
  EXPECT_EQ(host::SettingNamed("script").variable, host::ScriptVariable);
  EXPECT_EQ(host::SettingNamed("fonts").variable, host::FontDirVariable);
}

// The README's table of settings, row for row as the table makes it.
std::string ReadmeRow(const Setting& s) {
  // For a choice or a switch the description is split at its commas and each word is put in
  // backquotes, so a description "a, b" would become `a`, `b`. Other kinds are described in prose
  // and go in unchanged.
  std::string values;
  if (s.kind == host::SettingKind::Choice || s.kind == host::SettingKind::Switch) {
    std::string words = host::DescribeValues(s);
    std::istringstream in(words);
    for (std::string word; std::getline(in, word, ',');) {
      // The split leaves the space that followed the comma at the front of the word, where it
      // would end up inside the backquotes.
      if (!word.empty() && word[0] == ' ') word.erase(0, 1);
      values += (values.empty() ? "`" : ", `") + word + "`";
    }
  } else {
    values = host::DescribeValues(s);
  }
  // The bar loop further down resumes two places on because the insertion moves the bar: in "a|b"
  // the bar is at 1, the backslash takes that place, the bar is now at 2 and the search goes on
  // from 3. Resuming at 1 or 2 would find the same bar for ever.
  std::string option = "`--" + std::string(s.name);
  option += s.kind == host::SettingKind::Switch ? "`" : " " + host::ValuePlaceholder(s) + "`";
  for (std::string_view word : host::Words(s.shortcuts))
    option += ", `--" + std::string(word) + "`";
  // A bar inside a cell is written \| in the table, in code too.
  for (std::size_t at = option.find('|'); at != std::string::npos; at = option.find('|', at + 2))
    option.insert(at, "\\");
  // The cells follow the order of the header the README test looks for: setting, option, variable,
  // values, meaning.
  return "| `" + std::string(s.name) + "` | " + option + " | `" + std::string(s.variable) + "` | " +
         values + " | " + std::string(s.help) + " |";
}

TEST(SettingsTest, TheReadmeTableSaysWhatTheTableSays) {
  std::ifstream in(std::string(PALISANDER_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md";
  const std::string header = "| Setting | Option | Variable | Values | Meaning |";
  std::vector<std::string> rows;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // The header has to match to the letter, spaces included; otherwise inside stays false and no
    // rows are collected.
    if (line == header) {
      inside = true;
      std::getline(in, line); // the |---| line
      continue;
    }
    // The first line that does not start with a bar ends the table, so later tables in the README
    // are not read.
    if (inside && line.rfind("|", 0) != 0) break;
    if (inside) rows.push_back(line);
  }
  std::string want;
  // Rows are joined in table order and compared as one text, so a row out of place fails as well
  // as a wrong one. On failure the wanted text is printed as a table ready to be pasted.
  for (const Setting& s : host::Settings()) want += ReadmeRow(s) + "\n";
  std::string have;
  for (const std::string& r : rows) have += r + "\n";
  EXPECT_TRUE(inside) << "README.md has no table headed\n" << header;
  EXPECT_EQ(have, want) << "README.md's table of settings should read:\n"
                        << header << "\n|---|---|---|---|---|\n"
                        << want;
}

// The launcher's manual page names every option and its variable.
TEST(SettingsTest, TheManualPageNamesEverySetting) {
  std::ifstream in(std::string(PALISANDER_SOURCE_DIR) + "/package/man/palisander.6");
  ASSERT_TRUE(in) << "package/man/palisander.6";
  std::stringstream page;
  page << in.rdbuf();
  for (const Setting& s : host::Settings()) {
    // The doubled backslashes are C++ escapes: for scale the page must contain \-\-scale.
    std::string option = "\\-\\-" + std::string(s.name); // as roff writes --NAME
    EXPECT_NE(page.str().find(option), std::string::npos) << "--" << s.name;
    EXPECT_NE(page.str().find(std::string(s.variable)), std::string::npos) << s.variable;
    for (std::string_view word : host::Words(s.shortcuts))
      EXPECT_NE(page.str().find("\\-\\-" + std::string(word)), std::string::npos) << word;
  }
}

} // namespace
