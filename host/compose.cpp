// The frame is written in one pass, 8 dots at a time: the 8 dots of a plane byte are one
// raster of one text cell, 24 bytes of RGB that are built in three 64-bit words and stored
// once. Graphics dots go two at a time through a table of pixel pairs made from the palette;
// text dots replace them through a mask of the glyph's raster.
#include "host/compose.h"

#include "pc98/text_cells.h"

#include <array>
#include <bit>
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

// 8 dots of RGB, first dot in the lowest bytes of word 0.
struct Dots8 {
  std::uint64_t w[3];
};

void Store(std::uint8_t* out, const Dots8& d) {
  for (int i = 0; i < 3; ++i) {
    std::uint64_t w = d.w[i];
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    std::memcpy(out + 8 * i, &w, 8);
  }
}

// A plane byte's four dot pairs, one a byte (leftmost pair in the lowest byte), each pair as
// two bits: the left dot in bit 1, the right in bit 0. Shifting plane p's spread left by 2p
// and or-ing the four gives, in every byte, the index of a pair into the pair table.
constexpr std::array<std::uint32_t, 256> PairSpread = [] {
  std::array<std::uint32_t, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int pair = 0; pair < 4; ++pair)
      t[v] |= static_cast<std::uint32_t>(v >> (6 - 2 * pair) & 3) << (8 * pair);
  return t;
}();

// For a glyph raster, the bytes of its set dots in the three words.
constexpr std::array<Dots8, 256> DotMasks = [] {
  std::array<Dots8, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int x = 0; x < CellWidth; ++x)
      if (v & (0x80 >> x))
        for (int b = 3 * x; b < 3 * x + 3; ++b) t[v].w[b / 8] |= std::uint64_t{0xFF} << (b % 8 * 8);
  return t;
}();

Dots8 Repeat(const std::uint8_t rgb[3]) {
  Dots8 d{};
  for (int b = 0; b < 24; ++b) d.w[b / 8] |= std::uint64_t{rgb[b % 3]} << (b % 8 * 8);
  return d;
}

// Two dots' RGB in the low 48 bits, for every pair index.
class PairTable {
public:
  explicit PairTable(const pc98::ScreenSnapshot& screen) {
    std::uint64_t colours[16] = {};
    if (screen.graphics_on) {
      for (int i = 0; i < 16; ++i) {
        const std::uint8_t* gbr = screen.palette[i]; // green, red, blue levels
        colours[i] = std::uint64_t{(gbr[1] & 0x0Fu) * 17} |
                     std::uint64_t{(gbr[0] & 0x0Fu) * 17} << 8 |
                     std::uint64_t{(gbr[2] & 0x0Fu) * 17} << 16;
      }
    }
    for (int i = 0; i < 256; ++i) {
      int left = (i >> 1 & 1) | (i >> 3 & 1) << 1 | (i >> 5 & 1) << 2 | (i >> 7 & 1) << 3;
      int right = (i & 1) | (i >> 2 & 1) << 1 | (i >> 4 & 1) << 2 | (i >> 6 & 1) << 3;
      pairs_[i] = colours[left] | colours[right] << 24;
    }
  }

  // The 8 dots of plane byte `offset` of the shown page.
  Dots8 At(const pc98::ScreenSnapshot& screen, int offset) const {
    std::uint32_t x =
        PairSpread[screen.planes[0][offset]] | PairSpread[screen.planes[1][offset]] << 2 |
        PairSpread[screen.planes[2][offset]] << 4 | PairSpread[screen.planes[3][offset]] << 6;
    std::uint64_t a = pairs_[x & 0xFF], b = pairs_[x >> 8 & 0xFF], c = pairs_[x >> 16 & 0xFF],
                  d = pairs_[x >> 24];
    return {{a | b << 48, b >> 16 | c << 32, c >> 32 | d << 16}};
  }

private:
  std::uint64_t pairs_[256];
};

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
  CellDots dots[pc98::TextColumns];
  std::uint8_t colour[pc98::TextColumns]; // attribute bits 7-5
};

void ReadTextRow(const pc98::ScreenSnapshot& screen, const Font& font, DisplayPhase phase,
                 const CursorArea& cursor, int row, TextRow& out) {
  std::uint8_t underline_carry = 0;
  for (int column = 0; column < pc98::TextColumns; ++column) {
    int cell = row * pc98::TextColumns + column;
    std::uint8_t attr = screen.attrs[cell];
    bool blank = !(attr & AttrVisible) || ((attr & AttrBlink) && !phase.blink_shown);
    bool under_cursor =
        row == cursor.row && column >= cursor.first_column && column <= cursor.last_column;
    out.colour[column] = attr >> 5;
    // Masks rather than branches, so the sixteen rasters go through together.
    const std::uint8_t shown = blank ? 0x00 : 0xFF;
    const std::uint8_t line = (attr & AttrVerticalLine) ? VerticalLineDots & shown : 0;
    const std::uint8_t invert = (attr & AttrReverse) ? 0xFF : 0x00;
    const int cursor_from = under_cursor ? cursor.first_raster : CellHeight;
    const CellDots& glyph = font.Cell(screen.chars[cell]);
    CellDots& dots = out.dots[column];
    for (int raster = 0; raster < CellHeight; ++raster)
      dots[raster] = (glyph[raster] & shown) | line;
    if (attr & AttrUnderline) dots[LastRaster] |= UnderlineOwnDots & shown;
    dots[LastRaster] |= underline_carry;
    for (int raster = 0; raster < CellHeight; ++raster)
      dots[raster] ^= raster >= cursor_from ? ~invert : invert;
    underline_carry = (!blank && (attr & AttrUnderline)) ? UnderlineNextDots : 0;
  }
}

} // namespace

void ComposeGraphics(const pc98::ScreenSnapshot& screen, std::uint8_t* rgb) {
  if (!screen.graphics_on) {
    std::memset(rgb, 0, ScreenBytes);
    return;
  }
  const PairTable pairs(screen);
  for (int offset = 0; offset < pc98::PlaneVisible; ++offset, rgb += 3 * CellWidth)
    Store(rgb, pairs.At(screen, offset));
}

void ComposeScreen(const pc98::ScreenSnapshot& screen, const Font& font, DisplayPhase phase,
                   std::uint8_t* rgb) {
  const PairTable pairs(screen);
  Dots8 colours[8];
  for (int c = 0; c < 8; ++c) {
    std::uint8_t colour[3];
    TextColour(static_cast<std::uint8_t>(c << 5), colour);
    colours[c] = Repeat(colour);
  }
  const CursorArea cursor = FindCursor(screen, phase);
  TextRow text;
  int offset = 0;
  for (int row = 0; row < pc98::TextRows; ++row) {
    ReadTextRow(screen, font, phase, cursor, row, text);
    for (int raster = 0; raster < CellHeight; ++raster) {
      for (int column = 0; column < pc98::TextColumns; ++column, ++offset) {
        Dots8 d = pairs.At(screen, offset);
        // A raster without dots has an empty mask: no branch to mispredict.
        const Dots8& mask = DotMasks[text.dots[column][raster]];
        const Dots8& colour = colours[text.colour[column]];
        for (int i = 0; i < 3; ++i) d.w[i] ^= (d.w[i] ^ colour.w[i]) & mask.w[i];
        Store(rgb + offset * 3 * CellWidth, d);
      }
    }
  }
}

} // namespace host
