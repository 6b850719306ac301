// Mapping true colour onto the game's sixteen colours.
#pragma once

#include "tools/gt3/image.h"

namespace gt3 {

enum class Dither {
  None,      // each pixel to its nearest colour
  Ordered,   // an 8 x 8 threshold pattern between the two colours that mix best
  Diffusion, // the rounding error spread onto the neighbours not yet mapped
};

// Pixels already in the palette keep their colour whichever dither is chosen.
IndexImage Quantize(const RgbImage& image, Dither dither);

RgbImage Expand(const IndexImage& image);

int NearestPaletteIndex(float r, float g, float b);

} // namespace gt3
