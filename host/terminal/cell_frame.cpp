#include "host/terminal/cell_frame.h"

#include "host/screen_text.h"
#include "host/terminal/box_pieces.h"
#include "host/terminal/char_width.h"

#include <memory>

namespace host::terminal {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

} // namespace

// The mean colours of the upper (even rows) and lower (odd rows) halves of every cell.
struct CellHalves {
  Rgb half[pc98::TextRows * 2][pc98::TextColumns];
  const Rgb& Top(int row, int column) const { return half[row * 2][column]; }
  const Rgb& Bottom(int row, int column) const { return half[row * 2 + 1][column]; }
};

namespace {

using Halves = CellHalves;

constexpr int CellWidth = 8;
constexpr int HalfHeight = 8;
constexpr char32_t UpperHalf = U'\u2580';
constexpr char32_t LightVertical = U'\u2502';
constexpr int CursorUnderline = 2;

Rgb Mean(const Rgb& a, const Rgb& b) {
  return {(a.r + b.r + 1) / 2, (a.g + b.g + 1) / 2, (a.b + b.b + 1) / 2};
}

void MeanHalves(const std::uint8_t* rgb, Halves& out) {
  for (int row = 0; row < pc98::TextRows * 2; ++row) {
    for (int column = 0; column < pc98::TextColumns; ++column) {
      int r = 0, g = 0, b = 0;
      for (int y = 0; y < HalfHeight; ++y) {
        const std::uint8_t* p =
            rgb + ((row * HalfHeight + y) * ScreenWidth + column * CellWidth) * 3;
        for (int x = 0; x < CellWidth; ++x, p += 3) {
          r += p[0];
          g += p[1];
          b += p[2];
        }
      }
      constexpr int Dots = CellWidth * HalfHeight;
      Rgb mean{(r + Dots / 2) / Dots, (g + Dots / 2) / Dots, (b + Dots / 2) / Dots};
      out.half[row][column] = mean;
    }
  }
}

class RowBuilder {
public:
  RowBuilder(ColourDepth depth, const Halves& halves, int row, TermCell* out)
      : depth_(depth), halves_(halves), row_(row), out_(out) {}

  TermColour Colour(const Rgb& c) const {
    return MakeTermColour(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                          static_cast<std::uint8_t>(c.b), depth_);
  }
  Rgb Graphics(int column) const {
    return Mean(halves_.Top(row_, column), halves_.Bottom(row_, column));
  }

  // The graphics alone in one cell.
  void Picture(int column) {
    TermColour top = Colour(halves_.Top(row_, column));
    TermColour bottom = Colour(halves_.Bottom(row_, column));
    if (top == bottom)
      out_[column] = {U' ', 1, false, 0, top};
    else
      out_[column] = {UpperHalf, 1, false, top, bottom};
  }

  // One cell showing `cp` (a space for none) with the looks of `attr`; `reverse` and
  // `underline` already include the cursor. `behind` is the graphics the glyph sits on.
  TermCell Glyph(char32_t cp, bool shown, std::uint8_t attr, bool reverse, bool underline,
                 const Rgb& behind, std::uint8_t width) const {
    std::uint8_t text[3];
    TextColour(attr, text);
    TermColour colour = Colour({text[0], text[1], text[2]});
    TermCell cell;
    cell.width = width;
    cell.underline = underline;
    if (!shown) cp = U' ';
    cell.cp = cp;
    if (reverse) {
      cell.bg = colour;
      cell.fg = Colour(behind);
    } else {
      cell.fg = colour;
      cell.bg = Colour(behind);
    }
    if (cp == U' ' && !underline) cell.fg = 0;
    return cell;
  }

  // A single-width cell at `column` showing `cp`.
  void Narrow(int column, char32_t cp, std::uint8_t attr, bool blank, bool cursor, int shape) {
    bool reverse = (attr & AttrReverse) != 0;
    bool underline = !blank && (attr & AttrUnderline);
    if (cursor && shape == CursorUnderline) underline = true;
    if (cursor && shape != CursorUnderline) reverse = !reverse;
    bool shown = !blank && cp != U' ' && cp != U'\u3000';
    if (!shown && !blank && (attr & AttrVerticalLine)) {
      cp = LightVertical;
      shown = true;
    }
    if (!shown && !reverse && !underline) {
      Picture(column);
      return;
    }
    out_[column] = Glyph(cp, shown, attr, reverse, underline, Graphics(column), 1);
  }

  // A double-width character at `column` and `column + 1`.
  void Wide(int column, char32_t cp, std::uint8_t attr, bool blank, bool cursor, int shape) {
    PiecePair piece;
    if (SplitWidePiece(cp, piece)) {
      Narrow(column, piece.left, attr, blank, cursor, shape);
      Narrow(column + 1, piece.right, attr, blank, cursor, shape);
      return;
    }
    bool reverse = (attr & AttrReverse) != 0;
    bool underline = !blank && (attr & AttrUnderline);
    if (cursor && shape == CursorUnderline) underline = true;
    if (cursor && shape != CursorUnderline) reverse = !reverse;
    bool shown = !blank && cp != U'\u3000';
    if (!shown || TerminalColumns(cp) != Columns::Two) {
      // Nothing to show, or a character that the terminal may give one column or two: two
      // single cells, the character (if any) in the left one.
      Narrow(column, shown ? cp : U' ', attr, blank, cursor, shape);
      Narrow(column + 1, U' ', attr, blank, cursor, shape);
      return;
    }
    Rgb behind = Mean(Graphics(column), Graphics(column + 1));
    out_[column] = Glyph(cp, true, attr, reverse, underline, behind, 2);
    out_[column + 1] = out_[column];
    out_[column + 1].cp = 0;
    out_[column + 1].width = 0;
  }

private:
  ColourDepth depth_;
  const Halves& halves_;
  int row_;
  TermCell* out_;
};

} // namespace

FrameBuilder::FrameBuilder(ColourDepth depth)
    : depth_(depth), rgb_(ScreenBytes), halves_(std::make_unique<CellHalves>()) {}

FrameBuilder::~FrameBuilder() = default;

void FrameBuilder::Build(const pc98::ScreenSnapshot& screen, DisplayPhase phase, TermFrame& out) {
  ComposeGraphics(screen, rgb_.data());
  MeanHalves(rgb_.data(), *halves_);
  Rephase(screen, phase, out);
}

void FrameBuilder::Rephase(const pc98::ScreenSnapshot& screen, DisplayPhase phase, TermFrame& out) {
  const pc98::CrtCursor& c = screen.cursor;
  bool cursor_on_screen =
      c.visible && c.x >= 0 && c.x < pc98::TextColumns && c.y >= 0 && c.y < pc98::TextRows;
  out.follows_cursor = cursor_on_screen;
  out.follows_blink = false;

  for (int row = 0; row < pc98::TextRows; ++row) {
    const std::uint16_t* chars = screen.chars + row * pc98::TextColumns;
    const std::uint8_t* attrs = screen.attrs + row * pc98::TextColumns;
    CellText text[pc98::TextColumns];
    RowText(chars, text);
    RowBuilder builder(depth_, *halves_, row, out.cells[row]);
    for (int column = 0; column < pc98::TextColumns;) {
      const CellText& t = text[column];
      std::uint8_t attr = attrs[column];
      int width = t.width == 2 ? 2 : 1;
      if (attr & AttrBlink) out.follows_blink = true;
      bool blank = !(attr & AttrVisible) || ((attr & AttrBlink) && !phase.blink_shown);
      bool cursor = cursor_on_screen && phase.cursor_shown && c.y == row && c.x >= column &&
                    c.x < column + width;
      if (width == 2)
        builder.Wide(column, t.cp, attr, blank, cursor, c.shape);
      else
        builder.Narrow(column, t.cp, attr, blank, cursor, c.shape);
      column += width;
    }
  }
}

} // namespace host::terminal
