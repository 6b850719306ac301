// The screen of the terminal sampler (tests/terminal/sampler/): one of every kind of character
// a terminal must place right, on the left, over a picture of blocks that differ both across
// and down each cell, on the right. The same words go into the machine's text memory and into
// the tests' expectations.
#pragma once

#include "pc98/machine.h"

#include <cstdint>

namespace testing_terminal {

inline constexpr int SamplerAttr = 0xE1;        // white, visible
inline constexpr int SamplerPictureColumn = 40; // the picture fills the columns from here

// The text memory's character words, 80 x 25.
void SamplerScreen(std::uint16_t chars[pc98::TextCells]);

// The palette index of each dot of the graphics layer.
int SamplerDot(int x, int y);

} // namespace testing_terminal
