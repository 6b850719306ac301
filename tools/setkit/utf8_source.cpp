#include "tools/setkit/utf8_source.h"

#include "text/printable.h"
#include "text/unicode.h"
#include "tools/setkit/wording.h"

#include <cstdint>
#include <cstring>

namespace setkit {

namespace {

// Bytes a source line cannot hold: the converter ends the line, drops the byte, ends the
// file or ends the record at them.
bool ForbiddenInLine(unsigned b) {
  return b == 0x0A || b == 0x0D || b == 0x1A || b == 0x00;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses \x{HH...} at `offset`; returns its length in bytes (0 when it is not one) and the
// bytes it stands for (`bytes` is left in any state when it is not one).
int ParseEscape(std::string_view text, int offset, std::string& bytes) {
  // Looked for at every byte, with memcmp itself: the fuzzer learns the escape from its
  // arguments wherever it mutates.
  if (static_cast<int>(text.size()) - offset < 3 ||
      std::memcmp(text.data() + offset, "\\x{", 3) != 0)
    return 0;
  bytes.clear();
  int i = offset + 3;
  while (i + 1 < static_cast<int>(text.size())) {
    int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
    if (hi < 0 || lo < 0) break;
    bytes += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  if (bytes.empty() || i >= static_cast<int>(text.size()) || text[i] != '}') return 0;
  return i + 1 - offset;
}

} // namespace

namespace {

// DecodeUtf8 for the character at `at`, the text ending at `end`: walked by pointer, since each
// index into the text costs the fuzz builds a check of the address.
Utf8Step DecodeAt(const std::uint8_t* at, const std::uint8_t* end) {
  std::uint8_t b = *at;
  if (b < 0x80) return {b, 1, true};
  int need;
  char32_t cp, min;
  if ((b & 0xE0) == 0xC0) {
    need = 1, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    need = 2, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    need = 3, cp = b & 0x07, min = 0x10000;
  } else {
    return {};
  }
  for (int k = 1; k <= need; ++k) {
    if (++at == end) return {};
    std::uint8_t c = *at;
    if ((c & 0xC0) != 0x80) return {};
    cp = cp << 6 | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, need + 1, true};
}

} // namespace

Utf8Step DecodeUtf8(std::string_view text, int offset) {
  const auto* begin = reinterpret_cast<const std::uint8_t*>(text.data());
  return DecodeAt(begin + offset, begin + text.size());
}

bool LooksLikeUtf8(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return true;
  // Shift-JIS text seldom forms a valid multi-byte UTF-8 sequence, while a UTF-8 file with a
  // stray byte or two is still UTF-8 and should be reported as such.
  const auto* begin = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* end = begin + text.size();
  const int size = static_cast<int>(text.size());
  int wide = 0, invalid = 0;
  for (int i = 0; i < size;) {
    i = static_cast<int>(text::PlainRun(text.data(), static_cast<std::size_t>(i), text.size()));
    if (i == size) break;
    Utf8Step s = DecodeAt(begin + i, end);
    i += s.length;
    if (s.valid) {
      wide += s.cp >= 0x80;
      continue;
    }
    // Read to the end even once the answer is settled: the count of valid sequences in a text
    // that is not UTF-8 yet is what leads the fuzzer to the sources that are.
    ++invalid;
  }
  return wide > 0 && wide >= 4 * invalid;
}

int EncodeForSource(char32_t cp, unsigned char out[2]) {
  if (cp < 0x80) {
    out[0] = static_cast<unsigned char>(cp);
    return 1;
  }
  std::uint8_t bytes[2];
  int n = text::UnicodeToSjis(cp, bytes);
  if (n == 0 && (cp == 0xA5 || cp == 0x203E)) {
    // The PC-98 shows 5Ch as the yen sign and 7Eh as the overline.
    bytes[0] = cp == 0xA5 ? 0x5C : 0x7E;
    n = 1;
  }
  for (int i = 0; i < n; ++i) out[i] = bytes[i];
  return n;
}

Utf8Conversion ConvertUtf8Source(std::string_view utf8) {
  Utf8Conversion conv;
  // About a byte for each: no character takes more bytes in Shift-JIS than in UTF-8, and only
  // a line feed grows (to CR LF).
  conv.sjis.reserve(utf8.size() + utf8.size() / 8);
  conv.columns.reserve(utf8.size() + utf8.size() / 8);
  int i = 0;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  int line = 1, column = 1;
  bool line_reported = false; // one encoding problem a line is enough to find the cause
  std::string escaped;        // an escape's bytes, the room kept from one to the next
  auto put = [&](char b) {
    conv.sjis += b;
    conv.columns.push_back(column);
  };
  while (i < static_cast<int>(utf8.size())) {
    char c = utf8[i];
    if (c == '\n' || (c == '\r' && i + 1 < static_cast<int>(utf8.size()) && utf8[i + 1] == '\n')) {
      put('\r');
      put('\n');
      i += c == '\n' ? 1 : 2;
      ++line, column = 1, line_reported = false;
      continue;
    }
    if (int n = ParseEscape(utf8, i, escaped)) {
      bool ok = true;
      for (char b : escaped) {
        if (ForbiddenInLine(static_cast<std::uint8_t>(b))) {
          conv.problems.push_back({line, column,
                                   std::string(utf8.substr(i, n)) + " holds the byte " +
                                       Hex2(static_cast<std::uint8_t>(b)) +
                                       ", which no source line can carry"});
          ok = false;
          break;
        }
      }
      if (ok)
        for (char b : escaped) put(b);
      i += n;
      column += n;
      continue;
    }
    Utf8Step s = DecodeUtf8(utf8, i);
    if (!s.valid) {
      if (!line_reported)
        conv.problems.push_back(
            {line, column,
             "byte " + Hex2(static_cast<std::uint8_t>(c)) +
                 " is not UTF-8; save the file as UTF-8 (a Shift-JIS source needs no import: "
                 "check it with setkit check)"});
      line_reported = true;
      i += 1;
      column += 1;
      continue;
    }
    unsigned char bytes[2];
    int n = EncodeForSource(s.cp, bytes);
    if (n == 0) {
      conv.problems.push_back({line, column,
                               "'" + std::string(utf8.substr(i, s.length)) + "' (" +
                                   CodePoint(s.cp) + ") has no Shift-JIS form"});
    }
    for (int k = 0; k < n; ++k) put(static_cast<char>(bytes[k]));
    i += s.length;
    column += 1;
  }
  return conv;
}

} // namespace setkit
