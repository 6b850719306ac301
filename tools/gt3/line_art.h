// Line art as the PC-98's artists drew it: every line one dot wide and without doubled dots at
// its steps. Lines drawn with a vector tool come out two or three dots wide, or one dot with
// jagged steps; thinned to their middle dots and with the corner dot of every step taken out,
// they become the clean lines of hand-set pixels.
#pragma once

#include "tools/gt3/image.h"

#include <vector>

namespace gt3 {

// A one-dot-wide line set: true where a line passes.
struct LineMask {
  int width = 0, height = 0;
  std::vector<bool> on;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           on[static_cast<std::size_t>(y) * width + x];
  }
};

// The lines of `art` (everything that is not white), thinned to one dot.
LineMask ThinLines(const RgbImage& art);

// Draws the lines of `art`, thinned, over `picture` (of the same size), each dot in the colour
// `art` has there.
void DrawLineArt(const RgbImage& art, RgbImage& picture);

} // namespace gt3
