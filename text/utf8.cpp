#include "text/utf8.h"

#include "text/sjis.h"
#include "text/unicode.h"

#include <cstdint>

namespace text {

namespace {

constexpr char32_t Replacement = 0xFFFD;

} // namespace

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  char bytes[MaxUtf8Bytes];
  out.append(bytes, EncodeUtf8(cp, bytes));
}

int EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) { // most text, and every blank cell
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | cp >> 6);
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | cp >> 12);
    out[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | cp >> 18);
  out[1] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  AppendSjisAsUtf8(sjis, out);
  return out;
}

void AppendSjisAsUtf8(std::string_view sjis, std::string& out) {
  out.reserve(out.size() + sjis.size() * 3 / 2);
  for (size_t i = 0; i < sjis.size(); ++i) {
    auto b = static_cast<std::uint8_t>(sjis[i]);
    if (b < 0x80) {
      // Text, not screen cells: line ends and other controls must pass as they are.
      out += static_cast<char>(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      AppendUtf8(0xFF61 + static_cast<char32_t>(b - 0xA1), out);
    } else if (IsSjisLead(b) && i + 1 < sjis.size() &&
               IsSjisTrail(static_cast<std::uint8_t>(sjis[i + 1]))) {
      char32_t cp = JisToUnicode(SjisToJis(b, static_cast<std::uint8_t>(sjis[i + 1])));
      AppendUtf8(cp != 0 ? cp : Replacement, out);
      ++i;
    } else {
      // A lone lead byte, or a byte no character starts with; the next byte is read afresh so
      // a line end after a broken pair survives.
      AppendUtf8(Replacement, out);
    }
  }
}

} // namespace text
