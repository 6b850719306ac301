// The screen as terminal cells: the 80 x 25 text layer, each cell's character in its text
// colour over the graphics under it (in the forms of host/terminal_text.h, which take exactly
// the cells they stand for), and where a cell shows no character the graphics alone, two dots
// a cell: the upper half block in the colour of the cell's upper half over that of its lower
// half, or where the terminal draws that block two columns wide, the right half block in the
// colour of the right half over that of the left. As on the PC-98, a reversed cell is filled with
// its text colour and its character shows the graphics; the cursor reverses its cell while shown.
#pragma once

#include "host/compose.h"
#include "host/graphics_sums.h"
#include "host/terminal/colours.h"
#include "host/terminal/terminal_images.h"
#include "pc98/machine.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace host::terminal {

// The fields leave no byte between them, so that cells equal in every field are equal byte for
// byte: the writer passes over a row the same as the one shown with one memcmp.
struct TermCell {
  char32_t cp = U' ';
  TermColour fg = 0; // 0 in a blank cell without underline, which shows no foreground
  TermColour bg = 0;
  char32_t mark = 0;      // a combining mark sent after `cp`, 0 for none
  std::uint8_t width = 1; // 2 for a wide character, whose right cell then has width 0
  bool underline = false;
  // Where the terminal shows the graphics as an image: a cell of the image alone (its blocks
  // for where the image does not reach), and a cell whose background is the terminal's own,
  // through which the image shows.
  bool picture = false;
  bool default_bg = false;

  constexpr TermCell() = default;
  // The character and its looks, in the order a cell is read.
  constexpr TermCell(char32_t cp, std::uint8_t width, bool underline, TermColour fg, TermColour bg,
                     char32_t mark = 0, bool picture = false, bool default_bg = false)
      : cp(cp), fg(fg), bg(bg), mark(mark), width(width), underline(underline), picture(picture),
        default_bg(default_bg) {}

  // Every field, as a defaulted comparison would, in one test instead of eight: the writer
  // compares every cell of a row that changed with the one before.
  bool operator==(const TermCell& o) const {
    return ((cp ^ o.cp) | (fg ^ o.fg) | (bg ^ o.bg) | (mark ^ o.mark) |
            static_cast<std::uint32_t>((width ^ o.width) | (underline ^ o.underline) |
                                       (picture ^ o.picture) | (default_bg ^ o.default_bg))) == 0;
  }
};
static_assert(sizeof(TermCell) == 20, "a field added to TermCell is compared too");
static_assert(std::has_unique_object_representations_v<TermCell>, "no byte outside the fields");

struct TermFrame {
  TermCell cells[pc98::TextRows][pc98::TextColumns];
  // What the picture depends on besides the machine's state: it must be built again when the
  // cursor phase or the blink phase turns.
  bool follows_cursor = false;
  bool follows_blink = false;
  // Changes whenever the graphics layer does: an image of it must be sent again (where the
  // terminal shows images).
  std::uint64_t graphics_version = 0;
};

struct CellHalves; // the mean colour of each half of each cell, in the source
struct RowTexts;
struct BuiltRows;
struct SeenGraphics;

class FrameBuilder {
public:
  explicit FrameBuilder(ColourDepth depth);
  ~FrameBuilder();

  // How many columns the terminal gives characters of ambiguous width (1 or 2); the next
  // Build lays the cells out for it.
  void SetAmbiguousWidth(int columns) {
    int ambiguous = columns == 2 ? 2 : 1;
    if (ambiguous != ambiguous_) built_valid_ = false;
    ambiguous_ = ambiguous;
  }
  // Whether the terminal shows the graphics as an image (host/terminal/terminal_images.h); the
  // next Build makes the cells for it.
  void SetGraphicsMode(GraphicsMode mode) {
    if (mode != mode_) built_valid_ = false;
    mode_ = mode;
  }
  // The graphics layer of the last Build, 640 x 400, where the terminal shows it as an image
  // (any mode but Blocks; in Blocks it is not drawn, nor is the frames' graphics_version kept).
  RgbPicture Graphics() const { return {rgb_.data(), ScreenWidth, ScreenHeight}; }

  void Build(const pc98::ScreenSnapshot& screen, DisplayPhase phase, TermFrame& out);
  // The screen of the last Build at another phase: the graphics are not read again.
  void Rephase(const pc98::ScreenSnapshot& screen, DisplayPhase phase, TermFrame& out);

private:
  void DrawGraphics(const pc98::ScreenSnapshot& screen); // rgb_ and its version

  ColourDepth depth_;
  int ambiguous_ = 1;
  GraphicsMode mode_ = GraphicsMode::Blocks;
  std::vector<std::uint8_t> rgb_; // the graphics layer, 640 x 400
  std::uint64_t rgb_hash_ = 0, graphics_version_ = 0;
  bool dark_ = false; // the graphics display is off: rgb_ is black
  std::unique_ptr<CellQuarters> quarters_;
  std::unique_ptr<CellHalves> halves_;
  bool halves_dark_ = true; // all zero: nothing summed since the start or since they went off
  std::unique_ptr<RowTexts> texts_;
  // The cells as last built, row by row, and what they were built from: a row is built again
  // only where its text, its attributes, the graphics behind it, the blink phase of its
  // blinking characters or the cursor on it changed.
  std::unique_ptr<BuiltRows> built_;
  bool built_valid_ = false;
  // The graphics (while on) of the last Build; rgb_ and halves_ drawn and summed from them.
  std::unique_ptr<SeenGraphics> seen_;
  bool seen_valid_ = false, drawn_ = false, summed_ = false;
};

} // namespace host::terminal
