// Small pieces of the messages setkit writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace setkit {

std::string Hex2(std::uint8_t b);     // "0x1B"
std::string Hex4(std::uint16_t code); // "0x84A1"
std::string CodePoint(char32_t cp);   // "U+250C"

// The pieces of a message joined, the whole built at once.
template <typename... Pieces> std::string Cat(const Pieces&... pieces) {
  const std::string_view views[] = {std::string_view(pieces)...};
  std::size_t size = 0;
  for (std::string_view v : views) size += v.size();
  std::string out;
  out.reserve(size);
  for (std::string_view v : views) out.append(v);
  return out;
}

// "1 byte", "3 bytes".
std::string Count(int n, std::string_view singular, std::string_view plural);

// The start of a Shift-JIS text for a message, as UTF-8 in double quotes: up to `chars`
// characters, then "..." when there is more.
std::string QuoteStart(std::string_view sjis, int chars = 12);
// The whole text as UTF-8 in double quotes.
std::string Quote(std::string_view sjis);

} // namespace setkit
