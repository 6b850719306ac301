// The frame is written line by line (host/compose_line.h): the text of each row of cells is
// worked out once, as its dots on each of its 16 rasters and its colours, and every raster line
// of the row is then composed from the planes and those.
#include "host/compose.h"

#include "host/compose_line.h"
#include "host/plane_pairs.h"
#include "pc98/text_cells.h"

#include <cstring>

namespace host {
namespace {

constexpr int CellHeight = 16;
constexpr int LastRaster = CellHeight - 1;
constexpr std::uint8_t VerticalLineDots = 0x08; // dot 4 of the cell
// The underline runs 4 dots late: the right half of its own cell, the left half of the next.
constexpr std::uint8_t UnderlineOwnDots = 0x0F;
constexpr std::uint8_t UnderlineNextDots = 0xF0;

// The graphics colours as RGB (4-bit levels times 17), black while the graphics are off.
LineComposer Composer(const pc98::ScreenSnapshot& screen) {
  std::uint8_t palette[16][3] = {};
  if (screen.graphics_on)
    for (int i = 0; i < 16; ++i) PaletteRgb(screen, i, palette[i]);
  return LineComposer(palette, true);
}

LineInput Line(const pc98::ScreenSnapshot& screen, int line, const TextDots* dots, int raster,
               const std::uint8_t* colours) {
  int offset = line * LineUnits;
  return {{screen.planes[0] + offset, screen.planes[1] + offset, screen.planes[2] + offset,
           screen.planes[3] + offset},
          dots,
          raster,
          colours};
}

// The cells the cursor covers on its row, as a column range, and its rasters; row -1 when it
// is not drawn.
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

// What a row of text puts over the graphics: the dots each cell sets, raster by raster, and
// their colour.
struct TextRow {
  TextDots dots[2];                       // rasters 0-7, 8-15
  std::uint8_t colour[pc98::TextColumns]; // attribute bits 7-5
};

// Sixteen rasters as two words, raster 0 in the first byte of the first in memory order.
struct Rasters {
  std::uint64_t w[2];
};

Rasters RastersOf(const std::uint8_t (&bytes)[CellHeight]) {
  Rasters r;
  std::memcpy(r.w, bytes, sizeof r.w);
  return r;
}

// Every raster, the last one alone, and the rasters from each of the cursor's first rasters on.
constexpr std::uint64_t AllBytes = ~std::uint64_t{0};
const Rasters LastRasterOnly = [] {
  std::uint8_t b[CellHeight] = {};
  b[LastRaster] = 0xFF;
  return RastersOf(b);
}();
Rasters RastersFrom(int first) {
  std::uint8_t b[CellHeight] = {};
  for (int r = first; r < CellHeight; ++r) b[r] = 0xFF;
  return RastersOf(b);
}

void ReadTextRow(const pc98::ScreenSnapshot& screen, const Font& font, DisplayPhase phase,
                 const CursorArea& cursor, int row, TextRow& out) {
  const Rasters cursor_rasters = RastersFrom(cursor.first_raster);
  std::uint8_t underline_carry = 0;
  for (int column = 0; column < pc98::TextColumns; ++column) {
    int cell = row * pc98::TextColumns + column;
    std::uint8_t attr = screen.attrs[cell];
    bool blank = !(attr & AttrVisible) || ((attr & AttrBlink) && !phase.blink_shown);
    bool under_cursor =
        row == cursor.row && column >= cursor.first_column && column <= cursor.last_column;
    out.colour[column] = attr >> 5;
    // Masks rather than branches, so the sixteen rasters go through together, eight a word.
    const std::uint64_t shown = blank ? 0 : AllBytes;
    const std::uint64_t line = (attr & AttrVerticalLine) ? VerticalLineDots * (AllBytes / 0xFF) : 0;
    const std::uint64_t invert = (attr & AttrReverse) ? AllBytes : 0;
    std::uint8_t last = underline_carry;
    if (attr & AttrUnderline) last |= blank ? 0 : UnderlineOwnDots;
    const CellDots& glyph = font.Cell(screen.chars[cell]);
    std::uint64_t dots[2];
    std::memcpy(dots, glyph.data(), sizeof dots);
    for (int i = 0; i < 2; ++i) {
      dots[i] = ((dots[i] | line) & shown) | (LastRasterOnly.w[i] & (last * (AllBytes / 0xFF)));
      dots[i] ^= invert ^ (under_cursor ? cursor_rasters.w[i] : 0);
    }
    for (int half = 0; half < 2; ++half)
      std::memcpy(&out.dots[half][column / 2][(column & 1) * 8], &dots[half], 8);
    underline_carry = (!blank && (attr & AttrUnderline)) ? UnderlineNextDots : 0;
  }
}

} // namespace

void ComposeGraphics(const pc98::ScreenSnapshot& screen, std::uint8_t* rgb) {
  if (!screen.graphics_on) {
    std::memset(rgb, 0, ScreenBytes);
    return;
  }
  const LineComposer composer = Composer(screen);
  static constexpr TextDots NoDots = {};
  static constexpr std::uint8_t NoColours[LineUnits] = {};
  for (int line = 0; line < ScreenHeight; ++line, rgb += ScreenWidth * 3)
    composer.Compose(Line(screen, line, &NoDots, 0, NoColours), rgb);
}

void ComposeScreen(const pc98::ScreenSnapshot& screen, const Font& font, DisplayPhase phase,
                   std::uint8_t* rgb) {
  const LineComposer composer = Composer(screen);
  const CursorArea cursor = FindCursor(screen, phase);
  TextRow text;
  for (int row = 0; row < pc98::TextRows; ++row) {
    ReadTextRow(screen, font, phase, cursor, row, text);
    for (int raster = 0; raster < CellHeight; ++raster, rgb += ScreenWidth * 3)
      composer.Compose(
          Line(screen, row * CellHeight + raster, &text.dots[raster / 8], raster % 8, text.colour),
          rgb);
  }
}

} // namespace host
