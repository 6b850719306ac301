// Small pieces of the messages setkit writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace setkit {

// The pieces of a message that are worked out as they are written: appended with Append, they
// need no string of their own.
struct HexText {
  std::string_view prefix;
  unsigned value;
  int digits; // at least
};
struct CountText {
  int n;
  std::string_view singular, plural;
};
struct QuoteText {
  std::string_view sjis;
  int chars; // < 0: the whole text
};

inline HexText Hex2Text(std::uint8_t b) {
  return {"0x", b, 2};
}
inline HexText Hex4Text(std::uint16_t code) {
  return {"0x", code, 4};
}
inline HexText CodePointText(char32_t cp) {
  return {"U+", static_cast<unsigned>(cp), 4};
}
inline CountText CountOf(int n, std::string_view singular, std::string_view plural) {
  return {n, singular, plural};
}
inline QuoteText Quoted(std::string_view sjis) {
  return {sjis, -1};
}
inline QuoteText QuotedStart(std::string_view sjis, int chars = 12) {
  return {sjis, chars};
}

inline void AppendPiece(std::string& out, std::string_view s) {
  out.append(s);
}
void AppendPiece(std::string& out, int n); // in decimal
void AppendPiece(std::string& out, char c) = delete;
void AppendPiece(std::string& out, const HexText& h);
void AppendPiece(std::string& out, const CountText& c);
void AppendPiece(std::string& out, const QuoteText& q);

// The pieces added to the end of `out` in turn.
template <typename... Pieces> void Append(std::string& out, const Pieces&... pieces) {
  (AppendPiece(out, pieces), ...);
}

// The pieces of a message joined.
template <typename... Pieces> std::string Cat(const Pieces&... pieces) {
  std::string out;
  Append(out, pieces...);
  return out;
}

std::string Hex2(std::uint8_t b);     // "0x1B"
std::string Hex4(std::uint16_t code); // "0x84A1"
std::string CodePoint(char32_t cp);   // "U+250C"

// "1 byte", "3 bytes".
std::string Count(int n, std::string_view singular, std::string_view plural);

// The start of a Shift-JIS text for a message, as UTF-8 in double quotes: up to `chars`
// characters, then "..." when there is more.
std::string QuoteStart(std::string_view sjis, int chars = 12);
// The whole text as UTF-8 in double quotes.
std::string Quote(std::string_view sjis);

} // namespace setkit
