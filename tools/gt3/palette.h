// The game's sixteen colours as the screen shows them: the game's own palette table, each
// 4-bit level times 17 for 8 bits.
#pragma once

#include "common/game_facts.h"

#include <cstdint>
#include <iterator>

namespace gt3 {

inline constexpr int PaletteSize = static_cast<int>(std::size(PaletteTable));

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb PaletteRgb(int index);

// The palette index whose colour is exactly c, or -1.
int ExactPaletteIndex(Rgb c);

} // namespace gt3
