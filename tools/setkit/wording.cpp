#include "tools/setkit/wording.h"

#include "text/utf8.h"
#include "tools/setkit/sjis_text.h"

#include <cstdio>

namespace setkit {

std::string Hex2(std::uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

std::string Hex4(std::uint16_t code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", code);
  return buf;
}

std::string CodePoint(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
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
