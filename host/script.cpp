#include "host/script.h"

#include <cctype>
#include <charconv>

namespace host {
namespace {

struct KeyName {
  const char* name;
  std::uint8_t code;
};

// The PC-98 make codes of the named keys; letters, digits and F-keys are filled in below.
constexpr KeyName NamedKeys[] = {
    {"ESC", 0x00},  {"RETURN", 0x1C}, {"SHIFT", 0x70}, {"CTRL", 0x74},
    {"TAB", 0x0F},  {"SPACE", 0x34},  {"BS", 0x0E},    {"UP", 0x3A},
    {"LEFT", 0x3B}, {"RIGHT", 0x3C},  {"DOWN", 0x3D},
};
// The letters in keyboard order of their codes: QWERTYUIOP from 10h, ASDFGHJKL from 1Dh,
// ZXCVBNM from 29h.
constexpr std::uint8_t LetterCodes[26] = {
    0x1D, 0x2D, 0x2B, 0x1F, 0x12, 0x20, 0x21, 0x22, 0x17, 0x23, 0x24, 0x25, 0x2F, // A-M
    0x2E, 0x18, 0x19, 0x10, 0x13, 0x1E, 0x14, 0x16, 0x2C, 0x11, 0x2A, 0x15, 0x29, // N-Z
};
constexpr std::uint8_t KeypadCodes[10] = {0x4E, 0x4A, 0x4B, 0x4C, 0x46,
                                          0x47, 0x48, 0x42, 0x43, 0x44};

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

bool ParseCommand(std::string_view line, ScriptCommand& cmd, std::string& error) {
  std::size_t split = 0;
  while (split < line.size() && !IsBlank(line[split])) ++split;
  std::string word = Upper(line.substr(0, split));
  std::string_view rest = Trim(line.substr(split));

  static constexpr struct {
    const char* name;
    CommandKind kind;
  } commands[] = {{"RUN", CommandKind::Run},     {"WAIT", CommandKind::Wait},
                  {"DOWN", CommandKind::Down},   {"UP", CommandKind::Up},
                  {"TAP", CommandKind::Tap},     {"TEXT", CommandKind::Text},
                  {"STATE", CommandKind::State}, {"PNG", CommandKind::Png}};
  bool known = false;
  for (const auto& c : commands)
    if (word == c.name) {
      cmd.kind = c.kind;
      known = true;
    }
  if (!known) {
    error = "unknown command \"" + std::string(line.substr(0, split)) +
            "\" (run, wait, down, up, tap, text, state, png)";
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
  case CommandKind::Text:
  case CommandKind::State:
  case CommandKind::Png:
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
  for (const KeyName& k : NamedKeys)
    if (key == k.name) {
      code = k.code;
      return true;
    }
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
    code = LetterCodes[key[0] - 'A'];
    return true;
  }
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
    code = key[0] == '0' ? 0x0A : static_cast<std::uint8_t>(key[0] - '0'); // main row 1-9, 0
    return true;
  }
  if (key.size() == 3 && key.starts_with("KP") && key[2] >= '0' && key[2] <= '9') {
    code = KeypadCodes[key[2] - '0'];
    return true;
  }
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = 0;
    auto [end, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), n);
    if (ec == std::errc() && end == key.data() + key.size() && key[1] != '0' && n >= 1 && n <= 10) {
      code = static_cast<std::uint8_t>(0x62 + n - 1);
      return true;
    }
  }
  return false;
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
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    line = Trim(StripComment(line));
    if (line.empty()) continue;
    ScriptCommand cmd;
    cmd.line = number;
    std::string error;
    if (ParseCommand(line, cmd, error))
      script.commands.push_back(std::move(cmd));
    else
      errors.push_back({number, std::move(error)});
  }
  return errors.empty();
}

} // namespace host
