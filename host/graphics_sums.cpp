// One pass over the plane bytes, four dots of a byte at a time through a table of dot pairs'
// sums: the quarter's 32 dots of at most 255 fit 16 bits, so red, green and blue add up side by
// side in one word.
#include "host/graphics_sums.h"

#include <array>

namespace host {
namespace {

constexpr int CellHeight = 16;

// A plane byte's four dot pairs, one a byte (leftmost pair in the lowest byte), each pair as
// two bits: the left dot in bit 1, the right in bit 0. Shifting plane p's spread left by 2p
// and or-ing the four gives, in every byte, the index of a pair into the pair table.
constexpr std::array<std::uint32_t, 256> PairSpread = [] {
  std::array<std::uint32_t, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int pair = 0; pair < 4; ++pair)
      t[v] |= static_cast<std::uint32_t>(v >> (6 - 2 * pair) & 3) << (8 * pair);
  return t;
}();

// The colours of a pair index's two dots (planes B, R, G, E as bits 0 to 3).
int LeftOfPair(int i) {
  return (i >> 1 & 1) | (i >> 3 & 1) << 1 | (i >> 5 & 1) << 2 | (i >> 7 & 1) << 3;
}
int RightOfPair(int i) {
  return (i & 1) | (i >> 2 & 1) << 1 | (i >> 4 & 1) << 2 | (i >> 6 & 1) << 3;
}

// A plane byte of the shown page as four pair indices, one a byte.
std::uint32_t PairIndices(const pc98::ScreenSnapshot& screen, int offset) {
  return PairSpread[screen.planes[0][offset]] | PairSpread[screen.planes[1][offset]] << 2 |
         PairSpread[screen.planes[2][offset]] << 4 | PairSpread[screen.planes[3][offset]] << 6;
}

// A palette entry's level of a channel (green, red, blue) as 8 bits.
std::uint64_t Level(const pc98::ScreenSnapshot& screen, int entry, int channel) {
  return (screen.palette[entry][channel] & 0x0Fu) * 17;
}

} // namespace

void SumGraphicsQuarters(const pc98::ScreenSnapshot& screen, CellQuarters& out) {
  if (!screen.graphics_on) {
    out = CellQuarters{};
    return;
  }
  std::uint64_t colours[16]; // red, green, blue in 16-bit lanes
  for (int i = 0; i < 16; ++i)
    colours[i] = Level(screen, i, 1) | Level(screen, i, 0) << 16 | Level(screen, i, 2) << 32;
  std::uint64_t pairs[256];
  for (int i = 0; i < 256; ++i) pairs[i] = colours[LeftOfPair(i)] + colours[RightOfPair(i)];
  int offset = 0;
  for (int row = 0; row < pc98::TextRows; ++row) {
    std::uint64_t sums[pc98::TextColumns][4] = {};
    for (int raster = 0; raster < CellHeight; ++raster) {
      int left = raster < CellHeight / 2 ? UpperLeft : LowerLeft;
      for (int column = 0; column < pc98::TextColumns; ++column, ++offset) {
        std::uint32_t x = PairIndices(screen, offset);
        sums[column][left] += pairs[x & 0xFF] + pairs[x >> 8 & 0xFF];
        sums[column][left + 1] += pairs[x >> 16 & 0xFF] + pairs[x >> 24];
      }
    }
    for (int column = 0; column < pc98::TextColumns; ++column)
      for (int q = 0; q < 4; ++q) {
        std::uint64_t s = sums[column][q];
        out.sums[row][column][q] = {static_cast<std::uint16_t>(s & 0xFFFF),
                                    static_cast<std::uint16_t>(s >> 16 & 0xFFFF),
                                    static_cast<std::uint16_t>(s >> 32 & 0xFFFF)};
      }
  }
}

} // namespace host
