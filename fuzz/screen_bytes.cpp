#include "screen_bytes.h"

#include <algorithm>
#include <memory>

namespace fuzz {
namespace {

// The screen's switches from one byte: exited, graphics shown, function-key row, keyboard
// hooked, the graphic charger's mode, the cursor shown.
void SetSwitches(std::uint8_t flags, pc98::ScreenSnapshot& s) {
  s.exited = flags & 1;
  s.graphics_on = flags & 2;
  s.fkey_line = flags & 4;
  s.keyboard_hooked = flags & 8;
  s.grcg = static_cast<pc98::GrcgMode>(flags >> 4 & 1 ? 1 + (flags >> 5 & 1) : 0);
  s.cursor.visible = flags & 0x80;
}

} // namespace

void FillScreen(const std::uint8_t* data, std::size_t size, pc98::ScreenSnapshot& s) {
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return size ? data[at++ % size] : 0; };
  for (auto& c : s.chars) c = static_cast<std::uint16_t>(next() | next() << 8);
  for (auto& a : s.attrs) a = next();
  for (auto& entry : s.palette)
    for (auto& level : entry) level = next() & 0x0F;
  for (auto& plane : s.planes)
    for (int i = 0; i < pc98::PlaneVisible; i += 97) plane[i] = next();
  SetSwitches(next(), s);
  s.status = static_cast<std::int8_t>(next());
  s.time_ms = static_cast<std::int64_t>(next()) << 40 | next();
  s.cursor.x = next() % pc98::TextColumns;
  s.cursor.y = next() % pc98::TextRows;
  s.cursor.shape = 1 + next() % 2;
  s.console.left = 1 + next() % pc98::TextColumns;
  s.console.right = s.console.left + next() % (pc98::TextColumns - s.console.left + 1);
  s.console.top = 1 + next() % pc98::TextRows;
  s.console.bottom = s.console.top + next() % (pc98::TextRows - s.console.top + 1);
}

void FillScreenInRuns(const std::uint8_t* data, std::size_t size, pc98::ScreenSnapshot& s) {
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  // Made anew where it stands: a fresh one assigned would be cleared and then copied.
  std::destroy_at(&s);
  std::construct_at(&s);
  SetSwitches(next(), s);
  s.cursor.x = next() % pc98::TextColumns;
  s.cursor.y = next() % pc98::TextRows;
  s.cursor.shape = 1 + next() % 2;
  // Colour 0 stays black, as the graphics are where nothing is drawn.
  for (int entry = 1; entry < 16; ++entry)
    for (auto& level : s.palette[entry]) level = next() & 0x0F;
  std::fill_n(s.chars, pc98::TextCells, BlankChar);
  std::fill_n(s.attrs, pc98::TextCells, BlankAttr);
  constexpr int CellHeight = 16;
  int left = MostRunCells;
  while (at < size && left > 0) {
    int row = next() % pc98::TextRows, column = next() % pc98::TextColumns;
    int length = std::min({1 + next() % pc98::TextColumns, pc98::TextColumns - column, left});
    left -= length;
    for (int k = 0; k < length && at < size; ++k) {
      int cell = row * pc98::TextColumns + column + k;
      s.chars[cell] = static_cast<std::uint16_t>(next() | next() << 8);
      s.attrs[cell] = next();
      // The graphics under the cell in one plane: the byte's low two bits name the plane, the
      // next two whether the cell's upper and lower halves show it, and the byte itself is the
      // dots of each of their rasters.
      std::uint8_t dots = next();
      for (int raster = 0; raster < CellHeight; ++raster)
        if (dots & (raster < CellHeight / 2 ? 4 : 8))
          s.planes[dots & 3][(row * CellHeight + raster) * pc98::TextColumns + column + k] = dots;
    }
  }
}

} // namespace fuzz
