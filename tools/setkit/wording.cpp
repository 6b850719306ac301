/*
 * Writes the number, hex, count and quote pieces of a message straight onto the end of the
 * caller's string. Append picks the overload by each piece's type. The functions that return a
 * string run the same overloads through Cat, so both forms give the same text.
 */
#include "tools/setkit/wording.h"

#include "text/utf8.h"
#include "tools/setkit/sjis_text.h"

#include <charconv>

namespace setkit {

void AppendPiece(std::string& out, int n) {
  char digits[12];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  (void)ec; // twelve places hold every int
  out.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendPiece(std::string& out, const HexText& h) {
  // Room for a 32-bit value, so `digits` must not exceed 8; `text` then leaves four places for the
  // prefix.
  char reversed[8];
  int n = 0;
  unsigned value = h.value;
  // Lowest digit first, zero-padded: 0x0A with 2 digits gives A, 0, turned round below.
  do {
    reversed[n++] = "0123456789ABCDEF"[value & 15];
    value >>= 4;
  } while (value != 0 || n < h.digits);
  char text[12];
  int k = 0;
  for (char c : h.prefix) text[k++] = c;
  while (n > 0) text[k++] = reversed[--n];
  out.append(text, static_cast<std::size_t>(k));
}

void AppendPiece(std::string& out, const CountText& c) {
  // Only exactly 1 is singular; 0 takes the plural.
  Append(out, c.n, " ", c.n == 1 ? c.singular : c.plural);
}

void AppendPiece(std::string& out, const QuoteText& q) {
  std::string_view shown = q.sjis;
  if (q.chars >= 0) {
    int end = 0, taken = 0;
    while (end < static_cast<int>(q.sjis.size()) && taken < q.chars) {
      // Steps by whole characters, so the cut does not split a two-byte one.
      end += SjisAt(q.sjis, end).length;
      ++taken;
    }
    shown = q.sjis.substr(0, static_cast<std::size_t>(end));
  }
  out += '"';
  text::AppendSjisAsUtf8(shown, out);
  if (shown.size() < q.sjis.size()) out += "...";
  out += '"';
}

std::string Hex2(std::uint8_t b) {
  return Cat(Hex2Text(b));
}

std::string Hex4(std::uint16_t code) {
  return Cat(Hex4Text(code));
}

std::string CodePoint(char32_t cp) {
  return Cat(CodePointText(cp));
}

std::string Count(int n, std::string_view singular, std::string_view plural) {
  return Cat(CountOf(n, singular, plural));
}

std::string QuoteStart(std::string_view sjis, int chars) {
  return Cat(QuotedStart(sjis, chars));
}

std::string Quote(std::string_view sjis) {
  return Cat(Quoted(sjis));
}

} // namespace setkit
