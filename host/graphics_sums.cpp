// One pass over the plane bytes, four dots of a byte at a time through a table of dot pairs'
// sums: the quarter's 32 dots of at most 255 fit 16 bits, so red, green and blue add up side by
// side in one word.
#include "host/graphics_sums.h"

#include "host/plane_pairs.h"

namespace host {
namespace {

constexpr int CellHeight = 16;

// A plane byte of the shown page as four pair indices, one a byte.
std::uint32_t PairIndices(const pc98::ScreenSnapshot& screen, int offset) {
  return host::PairIndices(screen.planes[0][offset], screen.planes[1][offset],
                           screen.planes[2][offset], screen.planes[3][offset]);
}

} // namespace

void SumGraphicsQuarters(const pc98::ScreenSnapshot& screen, CellQuarters& out) {
  if (!screen.graphics_on) {
    out = CellQuarters{};
    return;
  }
  std::uint64_t colours[16]; // red, green, blue in 16-bit lanes
  for (int i = 0; i < 16; ++i) {
    std::uint8_t rgb[3];
    PaletteRgb(screen, i, rgb);
    colours[i] = std::uint64_t{rgb[0]} | std::uint64_t{rgb[1]} << 16 | std::uint64_t{rgb[2]} << 32;
  }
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
