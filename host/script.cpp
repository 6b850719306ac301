#include "host/script.h"

#include "pc98/key_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace host {
namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The line without its comment.
std::string_view StripComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
  return line;
}

bool KindOf(std::string_view word, CommandKind& kind) {
  static constexpr struct {
    const char* name;
    CommandKind kind;
  } commands[] = {{"RUN", CommandKind::Run},
                  {"WAIT", CommandKind::Wait},
                  {"DOWN", CommandKind::Down},
                  {"UP", CommandKind::Up},
                  {"TAP", CommandKind::Tap},
                  {"TEXT", CommandKind::Text},
                  {"TERMINAL", CommandKind::Terminal},
                  {"STATE", CommandKind::State},
                  {"PNG", CommandKind::Png}};
  for (const auto& c : commands) {
    std::string_view name = c.name;
    if (word.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(word[i])) == name[i];
    if (same) {
      kind = c.kind;
      return true;
    }
  }
  return false;
}

bool IsFileCommand(CommandKind kind) {
  return kind == CommandKind::Text || kind == CommandKind::Terminal || kind == CommandKind::State ||
         kind == CommandKind::Png;
}

// A file name in double quotes, where spaces and # belong to the name, \" is a quote and \\ a
// backslash. `quoted` starts at the opening quote; after the closing one only a comment may
// follow.
bool UnquoteFile(std::string_view quoted, std::string& file, std::string& error) {
  file.clear();
  std::size_t i = 1;
  for (; i < quoted.size() && quoted[i] != '"'; ++i) {
    if (quoted[i] == '\\' && i + 1 < quoted.size() &&
        (quoted[i + 1] == '"' || quoted[i + 1] == '\\'))
      ++i;
    file += quoted[i];
  }
  if (i >= quoted.size()) {
    error = "the file name's closing quote is missing";
    return false;
  }
  std::string_view after = Trim(quoted.substr(i + 1));
  if (!after.empty() && after.front() != '#') {
    error = "only a comment may follow the quoted file name";
    return false;
  }
  if (file.empty()) {
    error = "the quoted file name is empty";
    return false;
  }
  return true;
}

// Where a file command's file name begins in the line (after the command, and after the
// column count of terminal); npos when the line has none.
std::size_t FileStart(std::string_view line, CommandKind kind) {
  std::size_t at = 0;
  int words = kind == CommandKind::Terminal ? 2 : 1;
  for (int w = 0; w < words; ++w) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
  }
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at < line.size() ? at : std::string_view::npos;
}

// `file`, when given, is the file name already taken from a quoted form; `line` then ends
// before it.
bool ParseCommand(std::string_view line, ScriptCommand& cmd, std::string& error,
                  const std::string* file = nullptr) {
  std::size_t split = 0;
  while (split < line.size() && !IsBlank(line[split])) ++split;
  std::string word = Upper(line.substr(0, split));
  std::string_view rest = Trim(line.substr(split));

  if (!KindOf(word, cmd.kind)) {
    error = "unknown command \"" + std::string(line.substr(0, split)) +
            "\" (run, wait, down, up, tap, text, terminal, state, png)";
    return false;
  }
  std::string name = word;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  switch (cmd.kind) {
  case CommandKind::Run:
    if (!rest.empty()) {
      error = "run takes nothing after it";
      return false;
    }
    return true;
  case CommandKind::Wait: {
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), cmd.ms);
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || cmd.ms < 0 ||
        cmd.ms > MaxWaitMs) {
      error = "wait needs a time in milliseconds, 0 to " + std::to_string(MaxWaitMs);
      return false;
    }
    return true;
  }
  case CommandKind::Down:
  case CommandKind::Up:
  case CommandKind::Tap:
    if (!ParseKey(rest, cmd.code)) {
      error = name + " needs a key: a name such as RETURN, KP1 or A, or a code 0x00 to 0x7F" +
              (rest.empty() ? std::string() : " (not \"" + std::string(rest) + "\")");
      return false;
    }
    return true;
  case CommandKind::Terminal: {
    std::size_t space = rest.find_first_of(" \t");
    std::string_view width = rest.substr(0, space);
    if (width != "1" && width != "2") {
      error = "terminal needs the columns of an ambiguous character, 1 or 2, then a file name";
      return false;
    }
    cmd.ambiguous = width[0] - '0';
    rest = space == std::string_view::npos ? std::string_view() : Trim(rest.substr(space));
    [[fallthrough]];
  }
  case CommandKind::Text:
  case CommandKind::State:
  case CommandKind::Png:
    if (file) {
      cmd.file = *file;
      return true;
    }
    if (rest.empty()) {
      error = name + " needs a file name";
      return false;
    }
    cmd.file = std::string(rest);
    return true;
  }
  return false;
}

} // namespace

bool ParseKey(std::string_view name, std::uint8_t& code) {
  std::string key = Upper(name);
  if (key.size() == 4 && key[0] == '0' && key[1] == 'X') {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(key.data() + 2, key.data() + 4, value, 16);
    if (ec != std::errc() || end != key.data() + 4 || value > 0x7F) return false;
    code = static_cast<std::uint8_t>(value);
    return true;
  }
  if (std::optional<std::uint8_t> named = pc98::KeyCodeByName(key)) {
    code = *named;
    return true;
  }
  return false;
}

std::string KeyName(std::uint8_t code) {
  if (const pc98::KeyInfo* key = pc98::FindKey(pc98::MakeCode(code))) return key->name;
  char raw[8];
  std::snprintf(raw, sizeof raw, "0x%02X", pc98::MakeCode(code));
  return raw;
}

bool Script::NeedsFont() const {
  for (const ScriptCommand& c : commands)
    if (c.kind == CommandKind::Png) return true;
  return false;
}

bool ParseScript(std::string_view text, Script& script, std::vector<ScriptError>& errors) {
  script.commands.clear();
  errors.clear();
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a byte-order mark
  // One command a line at most: room for them all at once, not regrown through a long script.
  script.commands.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  int number = 0;
  std::string_view previous; // the last line that gave a command
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    // A script of many equal lines (a flood of taps) parses each kind of line once.
    if (!previous.empty() && line == previous) {
      script.commands.push_back(script.commands.back());
      script.commands.back().line = number;
      continue;
    }
    ScriptCommand cmd;
    cmd.line = number;
    std::string error;
    // A zero byte would end the line's words where nobody sees it ("run" followed by a NUL
    // is no command "run"); a script is text.
    if (std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
      errors.push_back({number, "a zero byte (NUL) at column " + std::to_string(nul + 1) +
                                    "; a script is text"});
      continue;
    }
    // A quoted file name is taken before comments are looked for: a # in it is part of it.
    std::string_view trimmed = Trim(line);
    std::size_t split = 0;
    while (split < trimmed.size() && !IsBlank(trimmed[split])) ++split;
    CommandKind kind;
    std::size_t at = KindOf(trimmed.substr(0, split), kind) && IsFileCommand(kind)
                         ? FileStart(trimmed, kind)
                         : std::string_view::npos;
    bool ok;
    if (at != std::string_view::npos && trimmed[at] == '"') {
      std::string file;
      ok = UnquoteFile(trimmed.substr(at), file, error) &&
           ParseCommand(Trim(trimmed.substr(0, at)), cmd, error, &file);
    } else {
      std::string_view command = Trim(StripComment(line));
      if (command.empty()) continue;
      ok = ParseCommand(command, cmd, error);
    }
    if (ok) {
      script.commands.push_back(std::move(cmd));
      previous = line;
    } else {
      errors.push_back({number, std::move(error)});
    }
  }
  return errors.empty();
}

} // namespace host
