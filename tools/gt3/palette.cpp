/*
 * Turns a palette index into an 8-bit colour, putting the table's components in red, green, blue
 * order, and searches back from colour to lowest matching index.
 */
#include "tools/gt3/palette.h"

#include "common/game_facts.h"

namespace gt3 {

Rgb PaletteRgb(int index) {
  const std::uint8_t* grb = PaletteTable[index & 0x0F]; // green, red, blue
  return Rgb{static_cast<std::uint8_t>(grb[1] * 17), static_cast<std::uint8_t>(grb[0] * 17),
             static_cast<std::uint8_t>(grb[2] * 17)};
}

int ExactPaletteIndex(Rgb c) {
  for (int i = 0; i < PaletteSize; ++i)
    if (PaletteRgb(i) == c) return i;
  return -1;
}

} // namespace gt3
