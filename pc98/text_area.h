// Rectangles of the text layer, shared by the console library and the DOS console. Positions
// are 0-based screen cells, bounds inclusive; the caller holds the machine's lock and has
// clipped the rectangle to the screen.
#pragma once

#include "pc98/machine.h"

#include <cstdint>

namespace pc98 {

inline constexpr std::uint16_t BlankCell = 0x0020;

// The last row that text output, scrolling and clearing may use: row 25 belongs to the
// function-key line while it is shown.
inline int LastTextRow(const Machine& m) {
  return m.dos_console.fkey_line ? TextRows - 2 : TextRows - 1;
}

inline int CellIndex(int x, int y) {
  return y * TextColumns + x;
}

void PutCell(Machine& m, int x, int y, std::uint16_t word, std::uint8_t attr);
void FillCells(Machine& m, int left, int top, int right, int bottom, std::uint16_t word,
               std::uint8_t attr);
// Moves rows top + 1 .. bottom of the rectangle up one row; the bottom row becomes blank.
void ScrollUp(Machine& m, int left, int top, int right, int bottom, std::uint8_t attr);

} // namespace pc98
