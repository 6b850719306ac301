#include "host/compose.h"

#include "pc98/text_cells.h"

#include <array>
#include <cstring>

namespace host {
namespace {

constexpr int CellWidth = 8;
constexpr int CellHeight = 16;
constexpr int LastRaster = CellHeight - 1;
constexpr std::uint8_t VerticalLineDots = 0x08; // dot 4 of the cell
// The underline runs 4 dots late: the right half of its own cell, the left half of the next.
constexpr std::uint8_t UnderlineOwnDots = 0x0F;
constexpr std::uint8_t UnderlineNextDots = 0xF0;

} // namespace

void ComposeGraphics(const pc98::ScreenSnapshot& screen, std::uint8_t* rgb) {
  if (!screen.graphics_on) {
    std::memset(rgb, 0, ScreenBytes);
    return;
  }
  std::uint8_t colours[16][3];
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t* gbr = screen.palette[i]; // green, red, blue levels
    colours[i][0] = static_cast<std::uint8_t>((gbr[1] & 0x0F) * 17);
    colours[i][1] = static_cast<std::uint8_t>((gbr[0] & 0x0F) * 17);
    colours[i][2] = static_cast<std::uint8_t>((gbr[2] & 0x0F) * 17);
  }
  // Each plane byte spread to one bit per 4-bit nibble, leftmost dot in the top nibble, so
  // the four planes of eight dots combine into eight colour numbers with three shifts.
  static const auto spread = [] {
    std::array<std::uint32_t, 256> t{};
    for (int v = 0; v < 256; ++v)
      for (int bit = 0; bit < 8; ++bit)
        if (v >> bit & 1) t[v] |= 1u << (4 * bit);
    return t;
  }();
  const auto& planes = screen.planes;
  std::uint8_t* out = rgb;
  for (int offset = 0; offset < pc98::PlaneVisible; ++offset) {
    std::uint32_t indices = spread[planes[0][offset]] | spread[planes[1][offset]] << 1 |
                            spread[planes[2][offset]] << 2 | spread[planes[3][offset]] << 3;
    for (int shift = 28; shift >= 0; shift -= 4, out += 3) {
      const std::uint8_t* c = colours[indices >> shift & 15];
      out[0] = c[0];
      out[1] = c[1];
      out[2] = c[2];
    }
  }
}

namespace {

// The cells the cursor covers on its row, as a column range, and its rasters; false when it is
// not drawn.
struct CursorArea {
  int row = -1, first_column = 0, last_column = -1, first_raster = 0;
};

CursorArea FindCursor(const pc98::ScreenSnapshot& screen, DisplayPhase phase) {
  CursorArea area;
  const pc98::CrtCursor& c = screen.cursor;
  if (!phase.cursor_shown || !c.visible) return area;
  if (c.x < 0 || c.x >= pc98::TextColumns || c.y < 0 || c.y >= pc98::TextRows) return area;
  const std::uint16_t* row = screen.chars + c.y * pc98::TextColumns;
  area.row = c.y;
  area.first_column = c.x;
  area.last_column = c.x + pc98::ReadCell(row, pc98::TextColumns, c.x).width - 1;
  area.first_raster = c.shape == 2 ? CellHeight - 2 : 0;
  return area;
}

void ComposeText(const pc98::ScreenSnapshot& screen, const Font& font, DisplayPhase phase,
                 std::uint8_t* rgb) {
  CursorArea cursor = FindCursor(screen, phase);
  for (int row = 0; row < pc98::TextRows; ++row) {
    std::uint8_t underline_carry = 0;
    for (int column = 0; column < pc98::TextColumns; ++column) {
      int cell = row * pc98::TextColumns + column;
      std::uint8_t attr = screen.attrs[cell];
      bool blank = !(attr & AttrVisible) || ((attr & AttrBlink) && !phase.blink_shown);
      const CellDots& glyph = font.Cell(screen.chars[cell]);
      std::uint8_t colour[3];
      TextColour(attr, colour);
      bool under_cursor =
          row == cursor.row && column >= cursor.first_column && column <= cursor.last_column;

      std::uint8_t* cell_origin = rgb + ((row * CellHeight) * ScreenWidth + column * CellWidth) * 3;
      for (int raster = 0; raster < CellHeight; ++raster) {
        std::uint8_t dots = 0;
        if (!blank) {
          dots = glyph[raster];
          if (attr & AttrVerticalLine) dots |= VerticalLineDots;
          if (raster == LastRaster && (attr & AttrUnderline)) dots |= UnderlineOwnDots;
        }
        if (raster == LastRaster) dots |= underline_carry;
        if (attr & AttrReverse) dots = static_cast<std::uint8_t>(~dots);
        if (under_cursor && raster >= cursor.first_raster) dots = static_cast<std::uint8_t>(~dots);
        if (!dots) continue;
        std::uint8_t* out = cell_origin + raster * ScreenWidth * 3;
        for (int x = 0; x < CellWidth; ++x, out += 3) {
          if (!(dots & (0x80 >> x))) continue;
          out[0] = colour[0];
          out[1] = colour[1];
          out[2] = colour[2];
        }
      }
      underline_carry = (!blank && (attr & AttrUnderline)) ? UnderlineNextDots : 0;
    }
  }
}

} // namespace

void ComposeScreen(const pc98::ScreenSnapshot& screen, const Font& font, DisplayPhase phase,
                   std::uint8_t* rgb) {
  ComposeGraphics(screen, rgb);
  ComposeText(screen, font, phase, rgb);
}

} // namespace host
