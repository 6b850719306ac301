// The graphics layer as host/compose.h draws it, summed over each quarter of each text cell (4 x 8
// dots: the left or right half of the cell's upper or lower eight rasters), for hosts that
// average the picture into cells (the terminal): no dot of it is drawn.
#pragma once

#include "pc98/machine.h"

#include <cstdint>

namespace host {

struct QuarterSum {
  std::uint16_t r = 0, g = 0, b = 0;
};
enum Quarter { UpperLeft, UpperRight, LowerLeft, LowerRight };
struct CellQuarters {
  QuarterSum sums[pc98::TextRows][pc98::TextColumns][4]; // by Quarter
};

// All zero while the graphics display is off.
void SumGraphicsQuarters(const pc98::ScreenSnapshot& screen, CellQuarters& out);

} // namespace host
