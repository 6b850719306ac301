// One pass over the plane bytes, eight bytes of each plane at a time, their dots two at a time
// through a table of dot pairs' sums: the quarter's 32 dots of at most 255 fit 16 bits, so red,
// green and blue add up side by side in one word.
// Most of a screen's graphics are clear in every plane, which shows colour 0 alone: each
// quarter starts as sixteen pairs of it, and only bytes with a dot set add their pairs'
// difference from that, found eight bytes of the four planes at a time. The differences wrap
// around in 64 bits and carry across the lanes, but every lane's final sum fits its 16 bits, so
// the word comes out exact.
#include "host/graphics_sums.h"

#include "host/plane_pairs.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace host {
namespace {

constexpr int CellHeight = 16;
constexpr int PairsInQuarter = 8 * 2; // eight rasters of two pairs
constexpr int WordBytes = 8;
static_assert(pc98::TextColumns % WordBytes == 0, "a raster of a row is whole words");

constexpr int RowBytes = pc98::TextColumns * CellHeight; // a row of cells in one plane

// Whether no dot is set under a row of cells in any plane, as under most rows of most screens.
bool RowClear(const pc98::ScreenSnapshot& screen, int offset) {
  static constexpr std::uint8_t Clear[RowBytes] = {};
  for (const auto& plane : screen.planes)
    if (std::memcmp(plane + offset, Clear, RowBytes) != 0) return false;
  return true;
}

std::uint64_t Word(const std::uint8_t* plane, int offset) {
  std::uint64_t w;
  std::memcpy(&w, plane + offset, sizeof w);
  return w;
}

QuarterSum Lanes(std::uint64_t s) {
  return {static_cast<std::uint16_t>(s & 0xFFFF), static_cast<std::uint16_t>(s >> 16 & 0xFFFF),
          static_cast<std::uint16_t>(s >> 32 & 0xFFFF)};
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
  std::uint64_t pairs[256]; // each pair's sum less that of the clear pair
  const std::uint64_t clear = colours[0] * 2;
  for (int i = 0; i < 256; ++i) pairs[i] = colours[LeftOfPair(i)] + colours[RightOfPair(i)] - clear;
  const std::uint8_t* b = screen.planes[0];
  const std::uint8_t* r = screen.planes[1];
  const std::uint8_t* g = screen.planes[2];
  const std::uint8_t* e = screen.planes[3];
  // A row with no dot set, as most are, is the clear colour's sums throughout: made once and
  // copied whole.
  QuarterSum clear_row[pc98::TextColumns][4];
  std::fill_n(&clear_row[0][0], pc98::TextColumns * 4, Lanes(clear * PairsInQuarter));
  int offset = 0;
  for (int row = 0; row < pc98::TextRows; ++row) {
    if (RowClear(screen, offset)) {
      offset += RowBytes;
      std::memcpy(out.sums[row], clear_row, sizeof clear_row);
      continue;
    }
    std::uint64_t sums[pc98::TextColumns][4];
    std::fill_n(&sums[0][0], pc98::TextColumns * 4, clear * PairsInQuarter);
    for (int raster = 0; raster < CellHeight; ++raster) {
      int left = raster < CellHeight / 2 ? UpperLeft : LowerLeft;
      for (int column = 0; column < pc98::TextColumns; column += WordBytes, offset += WordBytes) {
        std::uint64_t wb = Word(b, offset), wr = Word(r, offset), wg = Word(g, offset),
                      we = Word(e, offset);
        if ((wb | wr | wg | we) == 0) continue;
        // One pair of dots of every byte of the word, a byte each: its two bits of each plane.
        constexpr std::uint64_t Low = 0x0303030303030303;
        auto pair = [&](int shift) {
          return (wb >> shift & Low) | (wr >> shift & Low) << 2 | (wg >> shift & Low) << 4 |
                 (we >> shift & Low) << 6;
        };
        std::uint64_t p0 = pair(6), p1 = pair(4), p2 = pair(2), p3 = pair(0);
        for (int k = 0; k < WordBytes; ++k) {
          // The words hold the bytes in the machine's order.
          int at = std::endian::native == std::endian::little ? k : WordBytes - 1 - k;
          std::uint64_t* s = sums[column + at];
          s[left] += pairs[p0 & 0xFF] + pairs[p1 & 0xFF];
          s[left + 1] += pairs[p2 & 0xFF] + pairs[p3 & 0xFF];
          p0 >>= 8, p1 >>= 8, p2 >>= 8, p3 >>= 8;
        }
      }
    }
    for (int column = 0; column < pc98::TextColumns; ++column)
      for (int q = 0; q < 4; ++q) out.sums[row][column][q] = Lanes(sums[column][q]);
  }
}

} // namespace host
