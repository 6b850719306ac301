// The graphics planes read two dots at a time, and the palette's colours as RGB: shared by the
// hosts' picture and the terminal's sums of it, so both read the planes alike.
#pragma once

#include "pc98/machine.h"

#include <array>
#include <cstdint>

namespace host {

// A plane byte's four dot pairs, one a byte (leftmost pair in the lowest byte), each pair as
// two bits: the left dot in bit 1, the right in bit 0. Shifting plane p's spread left by 2p
// and or-ing the four gives, in every byte, the index of a pair (PairIndices).
inline constexpr std::array<std::uint32_t, 256> PairSpread = [] {
  std::array<std::uint32_t, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int pair = 0; pair < 4; ++pair)
      t[v] |= static_cast<std::uint32_t>(v >> (6 - 2 * pair) & 3) << (8 * pair);
  return t;
}();

// The bytes of planes B, R, G, E at one place as four pair indices, one a byte.
inline std::uint32_t PairIndices(std::uint8_t b, std::uint8_t r, std::uint8_t g, std::uint8_t e) {
  return PairSpread[b] | PairSpread[r] << 2 | PairSpread[g] << 4 | PairSpread[e] << 6;
}

// The colour numbers of a pair index's two dots (planes B, R, G, E as bits 0 to 3).
constexpr int LeftOfPair(int i) {
  return (i >> 1 & 1) | (i >> 3 & 1) << 1 | (i >> 5 & 1) << 2 | (i >> 7 & 1) << 3;
}
constexpr int RightOfPair(int i) {
  return (i & 1) | (i >> 2 & 1) << 1 | (i >> 4 & 1) << 2 | (i >> 6 & 1) << 3;
}

// Palette entry `entry` as red, green and blue of 8 bits (its 4-bit levels times 17).
inline void PaletteRgb(const pc98::ScreenSnapshot& screen, int entry, std::uint8_t rgb[3]) {
  const std::uint8_t* gbr = screen.palette[entry]; // green, red, blue levels
  rgb[0] = static_cast<std::uint8_t>((gbr[1] & 0x0F) * 17);
  rgb[1] = static_cast<std::uint8_t>((gbr[0] & 0x0F) * 17);
  rgb[2] = static_cast<std::uint8_t>((gbr[2] & 0x0F) * 17);
}

} // namespace host
