#include "host/terminal/cell_frame.h"

#include "host/screen_text.h"
#include "host/terminal_text.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace host::terminal {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

} // namespace

// The mean colours of the upper (even rows) and lower (odd rows) halves of every cell, and of
// its left and right halves.
struct CellHalves {
  Rgb half[pc98::TextRows * 2][pc98::TextColumns];
  Rgb side[pc98::TextRows][pc98::TextColumns * 2];
  const Rgb& Top(int row, int column) const { return half[row * 2][column]; }
  const Rgb& Bottom(int row, int column) const { return half[row * 2 + 1][column]; }
  const Rgb& Left(int row, int column) const { return side[row][column * 2]; }
  const Rgb& Right(int row, int column) const { return side[row][column * 2 + 1]; }
};

// The text of each row as the last Rephase read it, and the characters it read it from.
struct RowTexts {
  bool valid = false;
  std::uint16_t chars[pc98::TextRows][pc98::TextColumns];
  CellText text[pc98::TextRows][pc98::TextColumns];
};

// Where the cursor is drawn: on no row when it is hidden, off the screen or in its hidden phase.
struct DrawnCursor {
  int row = -1, column = 0, shape = 0;
  bool operator==(const DrawnCursor&) const = default;
};

// The graphics as the last Build read them (while they were on), to tell whether the next reads
// the same: a frame's text changes far more often than its picture.
struct SeenGraphics {
  std::uint8_t planes[pc98::PlaneCount][pc98::PlaneVisible];
  std::uint8_t palette[16][3];
};

struct BuiltRows {
  TermCell cells[pc98::TextRows][pc98::TextColumns];
  std::uint8_t attrs[pc98::TextRows][pc98::TextColumns];
  bool blinks[pc98::TextRows];   // the row has blinking characters
  bool graphics[pc98::TextRows]; // the graphics behind the row changed since it was built
  bool blink_shown = true;
  DrawnCursor cursor;
  // The sums the halves were made from (all zero while the graphics are off, as at the start),
  // compared row by row with the next Build's.
  CellQuarters last_quarters;
};

namespace {

using Halves = CellHalves;

constexpr char32_t UpperHalf = U'\u2580';
constexpr char32_t RightHalf = U'\u2590'; // of neutral width: one column in every terminal
constexpr char32_t LightVertical = U'\u2502';
constexpr int CursorUnderline = 2;

Rgb Mean(const Rgb& a, const Rgb& b) {
  return {(a.r + b.r + 1) / 2, (a.g + b.g + 1) / 2, (a.b + b.b + 1) / 2};
}

Rgb MeanOf(const QuarterSum& a, const QuarterSum& b) {
  constexpr int Dots = 2 * 4 * 8, Half = Dots / 2; // two quarters of a cell
  return {(a.r + b.r + Half) / Dots, (a.g + b.g + Half) / Dots, (a.b + b.b + Half) / Dots};
}

void MeanHalvesOfRow(const CellQuarters& quarters, int row, Halves& out) {
  for (int column = 0; column < pc98::TextColumns; ++column) {
    const QuarterSum* q = quarters.sums[row][column];
    out.half[row * 2][column] = MeanOf(q[UpperLeft], q[UpperRight]);
    out.half[row * 2 + 1][column] = MeanOf(q[LowerLeft], q[LowerRight]);
    out.side[row][column * 2] = MeanOf(q[UpperLeft], q[LowerLeft]);
    out.side[row][column * 2 + 1] = MeanOf(q[UpperRight], q[LowerRight]);
  }
}

class RowBuilder {
public:
  RowBuilder(ColourDepth depth, int ambiguous, GraphicsMode mode, const Halves& halves, int row,
             TermCell* out)
      : depth_(depth), ambiguous_(ambiguous), mode_(mode), halves_(halves), row_(row), out_(out) {}

  // The colour of the cell before, most often, is not looked up again.
  TermColour Colour(const Rgb& c) const {
    if (c.r == last_rgb_.r && c.g == last_rgb_.g && c.b == last_rgb_.b) return last_colour_;
    last_rgb_ = c;
    last_colour_ = MakeTermColour(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                  static_cast<std::uint8_t>(c.b), depth_);
    return last_colour_;
  }
  Rgb Graphics(int column) const {
    return Mean(halves_.Top(row_, column), halves_.Bottom(row_, column));
  }

  // The graphics alone in one cell: two dots high where the terminal draws the upper half
  // block in one column, else two dots wide with the right half block.
  // Where the terminal shows the graphics as an image, the cell is marked as the image's, and
  // keeps the blocks for where the image does not reach.
  void Picture(int column) {
    bool wide = ambiguous_ == 2;
    const Rgb& one = wide ? halves_.Right(row_, column) : halves_.Top(row_, column);
    const Rgb& other = wide ? halves_.Left(row_, column) : halves_.Bottom(row_, column);
    // Most cells are one colour throughout: it is looked up once.
    bool same = one.r == other.r && one.g == other.g && one.b == other.b;
    TermColour first = same ? 0 : Colour(one);
    TermColour second = Colour(other);
    if (same || first == second)
      out_[column] = {U' ', 1, false, 0, second};
    else
      out_[column] = {wide ? RightHalf : UpperHalf, 1, false, first, second};
    out_[column].picture = mode_ != GraphicsMode::Blocks;
  }

  // One cell showing `cp` (a space for none) with the looks of `attr`; `reverse` and
  // `underline` already include the cursor. `behind` is the graphics the glyph sits on.
  TermCell Glyph(TermGlyph glyph, bool shown, std::uint8_t attr, bool reverse, bool underline,
                 const Rgb& behind, std::uint8_t width) const {
    std::uint8_t text[3];
    TextColour(attr, text);
    TermColour colour = Colour({text[0], text[1], text[2]});
    TermCell cell;
    cell.width = width;
    cell.underline = underline;
    if (!shown) glyph = {};
    if (glyph.inverse) reverse = !reverse;
    char32_t cp = glyph.cp;
    cell.cp = cp;
    cell.mark = glyph.mark;
    if (reverse) {
      cell.bg = colour;
      cell.fg = Colour(behind);
    } else {
      cell.fg = colour;
      cell.bg = Colour(behind);
    }
    if (cp == U' ' && !underline) cell.fg = 0;
    if (mode_ == GraphicsMode::Kitty && !reverse) {
      cell.bg = 0; // the image under the cell shows through
      cell.default_bg = true;
    }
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
    TermGlyph glyph = shown ? NarrowGlyph(cp, ambiguous_) : TermGlyph{};
    out_[column] = Glyph(glyph, shown, attr, reverse, underline, Graphics(column), 1);
  }

  // One cell showing `glyph`, a one-column form already.
  void NarrowForm(int column, TermGlyph glyph, std::uint8_t attr, bool blank, bool cursor,
                  int shape) {
    if (blank || (glyph.cp == U' ' && !glyph.inverse))
      return Narrow(column, U' ', attr, blank, cursor, shape);
    bool reverse = (attr & AttrReverse) != 0;
    bool underline = !blank && (attr & AttrUnderline);
    if (cursor && shape == CursorUnderline) underline = true;
    if (cursor && shape != CursorUnderline) reverse = !reverse;
    out_[column] = Glyph(glyph, true, attr, reverse, underline, Graphics(column), 1);
  }

  // A double-width character at `column` and `column + 1`.
  void Wide(int column, char32_t cp, std::uint8_t attr, bool blank, bool cursor, int shape) {
    bool shown = !blank && cp != U'\u3000';
    WideGlyphs glyphs = WideGlyph(shown ? cp : U' ', ambiguous_);
    if (!shown || !glyphs.joined) {
      // Nothing to show, or one cell for each half: a character the terminal draws one
      // column wide and a space, or the two halves of a box piece.
      NarrowForm(column, glyphs.left, attr, blank, cursor, shape);
      NarrowForm(column + 1, glyphs.right, attr, blank, cursor, shape);
      return;
    }
    bool reverse = (attr & AttrReverse) != 0;
    bool underline = !blank && (attr & AttrUnderline);
    if (cursor && shape == CursorUnderline) underline = true;
    if (cursor && shape != CursorUnderline) reverse = !reverse;
    Rgb behind = Mean(Graphics(column), Graphics(column + 1));
    out_[column] = Glyph(glyphs.left, true, attr, reverse, underline, behind, 2);
    out_[column + 1] = out_[column];
    out_[column + 1].cp = 0;
    out_[column + 1].mark = 0;
    out_[column + 1].width = 0;
  }

private:
  ColourDepth depth_;
  int ambiguous_;
  GraphicsMode mode_;
  const Halves& halves_;
  int row_;
  TermCell* out_;
  mutable Rgb last_rgb_{-1, -1, -1};
  mutable TermColour last_colour_ = 0;
};

} // namespace

FrameBuilder::FrameBuilder(ColourDepth depth)
    : depth_(depth), rgb_(ScreenBytes), quarters_(std::make_unique<CellQuarters>()),
      halves_(std::make_unique<CellHalves>()), texts_(std::make_unique<RowTexts>()),
      built_(std::make_unique<BuiltRows>()), seen_(std::make_unique<SeenGraphics>()) {}

FrameBuilder::~FrameBuilder() = default;

void FrameBuilder::Build(const pc98::ScreenSnapshot& screen, DisplayPhase phase, TermFrame& out) {
  // Graphics read before are neither drawn nor summed again.
  bool seen = screen.graphics_on && seen_valid_ &&
              std::memcmp(screen.planes, seen_->planes, sizeof seen_->planes) == 0 &&
              std::memcmp(screen.palette, seen_->palette, sizeof seen_->palette) == 0;
  if (!seen) {
    seen_valid_ = screen.graphics_on;
    drawn_ = summed_ = false;
    if (screen.graphics_on) {
      std::memcpy(seen_->planes, screen.planes, sizeof seen_->planes);
      std::memcpy(seen_->palette, screen.palette, sizeof seen_->palette);
    }
  }
  // The dots themselves only for an image of them: the cells need only their sums.
  if (mode_ != GraphicsMode::Blocks && !drawn_) {
    DrawGraphics(screen);
    drawn_ = seen_valid_;
  }
  BuiltRows& built = *built_;
  if (screen.graphics_on && summed_) {
    // The halves are those of the last Build.
  } else if (screen.graphics_on) {
    summed_ = true;
    SumGraphicsQuarters(screen, *quarters_);
    // The means only of rows whose sums changed.
    for (int row = 0; row < pc98::TextRows; ++row) {
      if (std::memcmp(quarters_->sums[row], built.last_quarters.sums[row],
                      sizeof quarters_->sums[row]) == 0)
        continue;
      MeanHalvesOfRow(*quarters_, row, *halves_);
      std::memcpy(built.last_quarters.sums[row], quarters_->sums[row], sizeof quarters_->sums[row]);
      built.graphics[row] = true;
    }
    halves_dark_ = false;
  } else if (!halves_dark_) {
    // Black, as sums of nothing: a row black already, as under most text, is not built again.
    static constexpr QuarterSum Dark[pc98::TextColumns][4] = {};
    for (int row = 0; row < pc98::TextRows; ++row) {
      if (std::memcmp(built.last_quarters.sums[row], Dark, sizeof Dark) == 0) continue;
      std::memcpy(built.last_quarters.sums[row], Dark, sizeof Dark);
      MeanHalvesOfRow(built.last_quarters, row, *halves_);
      built.graphics[row] = true;
    }
    halves_dark_ = true;
  }
  Rephase(screen, phase, out);
}

void FrameBuilder::DrawGraphics(const pc98::ScreenSnapshot& screen) {
  if (screen.graphics_on) {
    ComposeGraphics(screen, rgb_.data());
    // FNV-1a over 64-bit words: whether the graphics changed.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < rgb_.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, rgb_.data() + i, 8);
      hash = (hash ^ w) * 1099511628211ull;
    }
    if (hash != rgb_hash_ || dark_ || graphics_version_ == 0) ++graphics_version_;
    rgb_hash_ = hash;
    dark_ = false;
  } else if (!dark_ || graphics_version_ == 0) {
    // A black layer, without reading its dots: its image once.
    std::fill(rgb_.begin(), rgb_.end(), std::uint8_t{0});
    ++graphics_version_;
    dark_ = true;
  }
}

void FrameBuilder::Rephase(const pc98::ScreenSnapshot& screen, DisplayPhase phase, TermFrame& out) {
  const pc98::CrtCursor& c = screen.cursor;
  bool cursor_on_screen =
      c.visible && c.x >= 0 && c.x < pc98::TextColumns && c.y >= 0 && c.y < pc98::TextRows;
  out.follows_cursor = cursor_on_screen;
  out.follows_blink = false;
  out.graphics_version = graphics_version_;
  DrawnCursor cursor;
  if (cursor_on_screen && phase.cursor_shown) cursor = {c.y, c.x, c.shape};

  BuiltRows& built = *built_;
  bool blink_turned = phase.blink_shown != built.blink_shown;
  for (int row = 0; row < pc98::TextRows; ++row) {
    const std::uint16_t* chars = screen.chars + row * pc98::TextColumns;
    const std::uint8_t* attrs = screen.attrs + row * pc98::TextColumns;
    // The text of a row is read again only where it changed: a new phase, or one character
    // typed, leaves most rows as they were.
    RowTexts& known = *texts_;
    CellText* text = known.text[row];
    bool text_changed =
        !known.valid || std::memcmp(chars, known.chars[row], sizeof known.chars[row]) != 0;
    if (text_changed) {
      std::fill_n(text, pc98::TextColumns, CellText{});
      RowText(chars, text);
      std::memcpy(known.chars[row], chars, sizeof known.chars[row]);
    }
    bool rebuild = !built_valid_ || text_changed || built.graphics[row] ||
                   std::memcmp(attrs, built.attrs[row], sizeof built.attrs[row]) != 0 ||
                   (blink_turned && built.blinks[row]) ||
                   (cursor != built.cursor && (cursor.row == row || built.cursor.row == row));
    if (!rebuild) {
      std::copy_n(built.cells[row], pc98::TextColumns, out.cells[row]);
      out.follows_blink = out.follows_blink || built.blinks[row];
      continue;
    }
    bool blinks = false;
    RowBuilder builder(depth_, ambiguous_, mode_, *halves_, row, out.cells[row]);
    for (int column = 0; column < pc98::TextColumns;) {
      const CellText& t = text[column];
      std::uint8_t attr = attrs[column];
      int width = t.width == 2 ? 2 : 1;
      if (attr & AttrBlink) blinks = true;
      bool blank = !(attr & AttrVisible) || ((attr & AttrBlink) && !phase.blink_shown);
      bool on_cursor =
          cursor.row == row && cursor.column >= column && cursor.column < column + width;
      if (width == 2)
        builder.Wide(column, t.cp, attr, blank, on_cursor, c.shape);
      else
        builder.Narrow(column, t.cp, attr, blank, on_cursor, c.shape);
      column += width;
    }
    out.follows_blink = out.follows_blink || blinks;
    std::copy_n(out.cells[row], pc98::TextColumns, built.cells[row]);
    std::memcpy(built.attrs[row], attrs, sizeof built.attrs[row]);
    built.blinks[row] = blinks;
    built.graphics[row] = false;
  }
  texts_->valid = true;
  built.blink_shown = phase.blink_shown;
  built.cursor = cursor;
  built_valid_ = true;
}

} // namespace host::terminal
