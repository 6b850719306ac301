// The text screen read back as Unicode, for text dumps and for hosts that show text rather
// than dots.
#pragma once

#include "pc98/machine.h"

#include <cstdint>
#include <string>

namespace host {

// What one cell reads as: the character that starts there and the cells it covers (2 for a
// full-width character, whose right cell then reads {0, 0}). An empty cell, a control code,
// a cell whose glyph has no Unicode form, or a lone half of a full-width character reads as a
// space.
struct CellText {
  char32_t cp = U' ';
  int width = 1;
};

void RowText(const std::uint16_t* row, CellText out[pc98::TextColumns]);

// One row of 80 cells as UTF-8, each full-width character once, trailing spaces removed.
std::string RowUtf8(const std::uint16_t* row);
// The same appended to `out`, for a caller that writes many rows into one text.
void AppendRowUtf8(const std::uint16_t* row, std::string& out);

} // namespace host
