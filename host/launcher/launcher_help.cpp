/*
 * Builds the help text in one string: a usage head, then one block for each entry of the settings
 * table, then the closing rules. A block is the option's form beside its variable, a line for its
 * shortcuts if it has any, and its help wrapped to the page. Only the help sentences are wrapped;
 * the fixed text is broken by hand.
 */
#include "host/launcher/launcher_help.h"

#include "host/settings.h"

#include <sstream>

namespace host::launcher {
namespace {

constexpr std::size_t Width = 79;
constexpr const char* Indent = "      ";
constexpr std::size_t Column = 40; // of the variables' names

// `text` in lines of at most Width columns, each started by Indent.
std::string Wrapped(std::string_view text) {
  std::string out, line = Indent;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    // A line longer than the indent already holds a word. With 70 columns used, a word of 8 still
    // fits (70 + 1 + 8 = 79) and one of 9 starts a new line. A word too long for any line gets its
    // own, uncut.
    if (line.size() > std::string_view(Indent).size() && line.size() + 1 + word.size() > Width) {
      out += line + '\n';
      line = Indent;
    }
    if (line.size() > std::string_view(Indent).size()) line += ' ';
    line += word;
  }
  return out + line + '\n';
}

std::string OptionForm(const Setting& s) {
  std::string form = "--" + std::string(s.name);
  // The value is in brackets because the parser reads a bare switch as yes, and takes another
  // value only after "=".
  if (s.kind == SettingKind::Switch) return form + "[=yes|no]";
  return form + " " + ValuePlaceholder(s);
}

// "  LEFT" padded to the column of the right-hand side, then RIGHT.
std::string Columns(const std::string& left, std::string_view right) {
  std::string line = "  " + left;
  // A left side of 10 characters makes 12 with its margin and gets 28 spaces. One that reaches the
  // column or passes it still gets one space, so the two sides never touch.
  line += std::string(line.size() < Column ? Column - line.size() : 1, ' ');
  return line + std::string(right) + '\n';
}

// "--window, --terminal" and "--frontend window, --frontend terminal".
std::string Shortcuts(const Setting& s) {
  std::string options, meaning;
  for (std::string_view word : Words(s.shortcuts)) {
    options += (options.empty() ? "--" : ", --") + std::string(word);
    meaning += (meaning.empty() ? "--" : ", --") + std::string(s.name) + " " + std::string(word);
  }
  // A setting without shortcuts adds no line at all, not an empty one.
  return options.empty() ? std::string() : Columns(options, "the same as " + meaning);
}

} // namespace

std::string LauncherHelp(const std::string& settings_file) {
  std::string out =
      "Usage: palisander [OPTION]... [DIR]\n"
      "Starts the quiz game in DIR, a folder with a quiz.cfg; without DIR, on the demo sets.\n"
      "\n";
  for (const Setting& s : Settings())
    out += Columns(OptionForm(s), s.variable) + Shortcuts(s) + Wrapped(std::string(s.help) + ".");
  out += Columns("--help", "this help") + Columns("--version", "the version") + "\n" +
         "Each option is also a line NAME = VALUE of the settings file, and a variable of the\n"
         "environment. The environment overrides the file; options override both.\n"
         "Settings file: " +
         settings_file +
         "\n"
         "\n"
         "Exit status: the game's own (1 on every end, as it always was); 2 for an option or\n"
         "a folder that cannot be used; 1 when the game cannot be started.\n";
  return out;
}

} // namespace host::launcher
