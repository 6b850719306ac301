#include "tools/setkit/wording.h"

#include "text/utf8.h"
#include "tools/setkit/sjis_text.h"

namespace setkit {

namespace {

// `prefix` and the upper-case hexadecimal digits of `value`, at least `digits` of them.
std::string Hex(std::string_view prefix, unsigned value, int digits) {
  char reversed[8];
  int n = 0;
  do {
    reversed[n++] = "0123456789ABCDEF"[value & 15];
    value >>= 4;
  } while (value != 0 || n < digits);
  std::string out(prefix);
  while (n > 0) out += reversed[--n];
  return out;
}

} // namespace

std::string Hex2(std::uint8_t b) {
  return Hex("0x", b, 2);
}

std::string Hex4(std::uint16_t code) {
  return Hex("0x", code, 4);
}

std::string CodePoint(char32_t cp) {
  return Hex("U+", static_cast<unsigned>(cp), 4);
}

std::string Count(int n, std::string_view singular, std::string_view plural) {
  return std::to_string(n) + " " + std::string(n == 1 ? singular : plural);
}

std::string QuoteStart(std::string_view sjis, int chars) {
  int end = 0, taken = 0;
  while (end < static_cast<int>(sjis.size()) && taken < chars) {
    end += SjisAt(sjis, end).length;
    ++taken;
  }
  std::string out = "\"";
  text::AppendSjisAsUtf8(sjis.substr(0, end), out);
  if (end < static_cast<int>(sjis.size())) out += "...";
  return out += '"';
}

std::string Quote(std::string_view sjis) {
  std::string out = "\"";
  text::AppendSjisAsUtf8(sjis, out);
  return out += '"';
}

} // namespace setkit
