// The two picture forms the tool converts between: true colour as read from PNG, and one
// palette index a pixel as the game's planes hold it.
#pragma once

#include "tools/gt3/palette.h"

#include <cstdint>
#include <vector>

namespace gt3 {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<Rgb> pixels; // row by row, top line first
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct IndexImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels; // palette indexes 0 to 15, row by row
  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

} // namespace gt3
