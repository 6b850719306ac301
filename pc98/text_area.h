// Rectangles of the text layer, shared by the console library and the DOS console. Positions
// are 0-based screen cells, bounds inclusive; the caller holds the machine through a
// MachineAccess and has clipped the rectangle to the screen.
#pragma once

#include "pc98/machine_access.h"

#include <cstdint>

namespace pc98 {

inline constexpr std::uint16_t BlankCell = 0x0020;

inline int CellIndex(int x, int y) {
  return y * TextColumns + x;
}

void PutCell(MachineAccess& m, int x, int y, std::uint16_t word, std::uint8_t attr);
void FillCells(MachineAccess& m, int left, int top, int right, int bottom, std::uint16_t word,
               std::uint8_t attr);
// Moves rows top + 1 .. bottom of the rectangle up one row; the bottom row becomes blank.
void ScrollUp(MachineAccess& m, int left, int top, int right, int bottom, std::uint8_t attr);

} // namespace pc98
