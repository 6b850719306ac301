// Arbitrary bytes as a headless host script, and (for a share of inputs) the same bytes as a
// screen: the parser must give back only commands it can carry out, or errors naming real
// lines; the text and state dumps of any screen must be well-formed UTF-8 and JSON; composing
// any screen must stay inside its image.
#include "fuzz_support.h"
#include "host/compose.h"
#include "host/dumps.h"
#include "host/font.h"
#include "host/screen_text.h"
#include "host/script.h"
#include "screen_bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

host::Font font;
bool have_font = false;

// Well-formed UTF-8: no stray continuation, no overlong form, no surrogate, nothing past
// U+10FFFF.
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int n; // continuation bytes
    char32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2, cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3, cp = b & 0x07;
    } else {
      return false;
    }
    if (s.size() - i <= static_cast<std::size_t>(n)) return false;
    for (int k = 1; k <= n; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// The JSON the state dump writes: brackets that pair up outside strings, strings without raw
// control characters, every escape one JSON knows.
bool IsJsonShaped(std::string_view j) {
  std::string open;
  bool in_string = false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    char c = j[i];
    if (in_string) {
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (++i == j.size() || std::string_view("\"\\/bfnrtu").find(j[i]) == std::string::npos)
          return false;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      open += c;
    } else if (c == '}' || c == ']') {
      if (open.empty() || open.back() != (c == '}' ? '{' : '[')) return false;
      open.pop_back();
    }
  }
  return !in_string && open.empty();
}

void CheckScript(std::string_view text) {
  host::Script script;
  std::vector<host::ScriptError> errors;
  bool ok = host::ParseScript(text, script, errors);
  FUZZ_CHECK(ok == errors.empty());
  int lines = 1;
  for (char c : text) lines += c == '\n';
  int last = 0;
  for (const host::ScriptCommand& c : script.commands) {
    FUZZ_CHECK(c.line > last && c.line <= lines);
    last = c.line;
    switch (c.kind) {
    case host::CommandKind::Wait:
      FUZZ_CHECK(c.ms >= 0 && c.ms <= host::MaxWaitMs);
      break;
    case host::CommandKind::Down:
    case host::CommandKind::Up:
    case host::CommandKind::Tap:
      FUZZ_CHECK(c.code <= 0x7F);
      break;
    case host::CommandKind::Terminal:
      FUZZ_CHECK(c.ambiguous == 1 || c.ambiguous == 2);
      [[fallthrough]];
    case host::CommandKind::Text:
    case host::CommandKind::State:
    case host::CommandKind::Png:
      FUZZ_CHECK(!c.file.empty() && c.file.find('\n') == std::string::npos);
      break;
    case host::CommandKind::Run:
      break;
    }
  }
  for (const host::ScriptError& e : errors) {
    FUZZ_CHECK(e.line >= 1 && e.line <= lines);
    FUZZ_CHECK(!e.message.empty());
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  std::string error;
  have_font = font.Load(error);
  if (!have_font) std::fprintf(stderr, "fuzz: screens are not composed: %s\n", error.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckScript(std::string_view(reinterpret_cast<const char*>(data), size));

  // The screen's dumps cost ten times the script's reading, and composing it ten times the
  // dumps; both depend only on the screen the bytes make. One input in 4 is dumped, one in 64
  // composed, by their bytes.
  std::uint32_t hash = fuzz::Hash(data, size);
  if (hash % 4 != 0) return 0;
  static pc98::ScreenSnapshot screen;
  fuzz::FillScreen(data, size, screen);
  std::string text = host::TextDump(screen);
  FUZZ_CHECK(IsUtf8(text));
  int rows = 0;
  for (char c : text) rows += c == '\n';
  FUZZ_CHECK(rows == pc98::TextRows && text.back() == '\n');
  for (int ambiguous : {1, 2}) {
    std::string laid_out = host::TerminalDump(screen, ambiguous);
    FUZZ_CHECK(IsUtf8(laid_out));
    rows = 0;
    for (char c : laid_out) rows += c == '\n';
    FUZZ_CHECK(rows == pc98::TextRows);
  }
  std::string json = host::StateJson(screen);
  FUZZ_CHECK(IsUtf8(json));
  FUZZ_CHECK(IsJsonShaped(json));
  if (have_font && hash % 64 == 0) {
    static std::vector<std::uint8_t> rgb(host::ScreenBytes);
    host::ComposeScreen(screen, font, host::DisplayPhase{true, true}, rgb.data());
  }
  return 0;
}
