// A screen made of a fuzz input's bytes, for the targets that read screens rather than files.
#pragma once

#include "pc98/machine.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Fills every part of `s` from the bytes, taken in turn and again from the start when they run
// out, within what the machine can hold (colours 0 to 15, the cursor and the window on the
// screen).
void FillScreen(const std::uint8_t* data, std::size_t size, pc98::ScreenSnapshot& s);

// A screen as a game leaves it, blank white text on black graphics, with the switches, the
// cursor and the palette's colours 1 to 15 from the first bytes and then runs of cells, each a
// row, a column, a length and four bytes a cell (the character's two, its attribute, the
// graphics under it), as far as the bytes go and `MostRunCells` cells in all. A terminal frame
// treats a cell by its neighbours and its row, so a few rows' worth placed anywhere reach what a
// whole screen of them does, at a fraction of its cost.
void FillScreenInRuns(const std::uint8_t* data, std::size_t size, pc98::ScreenSnapshot& s);
inline constexpr int MostRunCells = 4 * pc98::TextColumns;

// The cells FillScreenInRuns leaves blank.
inline constexpr std::uint16_t BlankChar = 0x0020;
inline constexpr std::uint8_t BlankAttr = 0xE1;

} // namespace fuzz
