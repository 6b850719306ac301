/*
 * Fills a snapshot from index arithmetic alone, so each run gets the same picture; BusyFrame takes
 * its planes from BusyPlanes.
 */
#include "bench/busy_frame.h"

#include "pc98/text_cells.h"

namespace bench {

void BusyPlanes(pc98::ScreenSnapshot& screen) {
  for (int p = 0; p < pc98::PlaneCount; ++p)
    for (int i = 0; i < pc98::PlaneVisible; ++i)
      screen.planes[p][i] = static_cast<std::uint8_t>(i * (p + 7) ^ (i >> 5));
}

void BusyFrame(pc98::ScreenSnapshot& screen) {
  screen.graphics_on = true;
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c)
      screen.palette[i][c] = static_cast<std::uint8_t>((i * (c + 3)) & 15);
  BusyPlanes(screen);
  const pc98::CellPair kanji = pc98::JisCells(0x467C);
  for (int cell = 0; cell < pc98::TextCells; ++cell) {
    int column = cell % pc98::TextColumns;
    // Columns 2 and 3 of every four take one kanji's left and right cells.
    bool wide = column % 4 >= 2;
    screen.chars[cell] = wide ? (column % 2 ? kanji.right : kanji.left)
                              : static_cast<std::uint16_t>('A' + cell % 26);
    // Cell 9 gets 1 << 5 | 0x1D = 0x3D, cell 10 gets 0x41.
    screen.attrs[cell] = static_cast<std::uint8_t>((cell % 8) << 5 | (cell % 3 ? 0x01 : 0x1D));
  }
  screen.cursor = {10, 10, true, 1};
}

} // namespace bench
