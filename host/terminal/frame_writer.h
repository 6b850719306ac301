// Brings the terminal from the frame it shows to the next one: only the cells that changed are
// sent, with the fewest cursor moves and colour changes it can tell are needed, as one
// synchronised update. The 80 x 25 cells sit at a given offset in a terminal that may be
// larger.
#pragma once

#include "host/terminal/cell_frame.h"
#include "host/terminal/colours.h"

#include <memory>
#include <string>

namespace host::terminal {

class FrameWriter {
public:
  explicit FrameWriter(ColourDepth depth);

  // What the terminal shows is not known (at the start, after a resize, after the process was
  // stopped): the next frame is drawn whole.
  void Invalidate() { valid_ = false; }

  // The terminal shows `frame` at `top`, `left` already, as drawn by another writer or known
  // some other way, its cursor and colours not known: the next frame sends only what differs.
  void AssumeShown(const TermFrame& frame, int top, int left);

  // Where the terminal shows the graphics as an image: its kind, and for sixel the size of a
  // cell in dots and the terminal's rows. The next frame is drawn whole.
  void SetImages(GraphicsMode mode, int cell_width = 0, int cell_height = 0, int terminal_rows = 0);

  // Appends the bytes that show `frame` with its top-left cell at terminal row `top`, column
  // `left` (0-based); nothing when the terminal shows it already. `graphics` is the graphics
  // layer the frame's picture cells show, for an image of it.
  void Write(const TermFrame& frame, int top, int left, std::string& out, RgbPicture graphics = {});

  // Appends a request for a larger terminal, centred in one of `columns` x `rows`; the next
  // frame is drawn whole.
  void WriteTooSmall(int columns, int rows, std::string& out);

private:
  // Each puts its bytes at `at` (room for MaxMove, MaxLooks) and returns their end.
  static constexpr int MaxMove = 2 + 2 * MaxNumberBytes + 2;
  static constexpr int MaxLooks = 2 + 3 + 2 * (MaxColourParameters + 1);
  char* MoveTo(int row, int column, char* at);
  char* SetLooks(const TermCell& cell, char* at);

  ColourDepth depth_;
  GraphicsMode mode_ = GraphicsMode::Blocks;
  int cell_width_ = 0, cell_height_ = 0, terminal_rows_ = 0;
  std::uint64_t shown_graphics_ = 0; // the version of the image the terminal shows
  std::unique_ptr<TermFrame> last_;  // the cells the terminal shows, when valid_
  bool valid_ = false;
  int top_ = 0, left_ = 0;

  // The terminal's cursor and drawing state as the bytes sent so far left it.
  bool cursor_known_ = false;
  int row_ = 0, column_ = 0;
  bool looks_known_ = false;
  TermColour fg_ = 0, bg_ = 0;
  bool bg_default_ = false;
  bool fg_known_ = false;
  bool underline_ = false;
};

} // namespace host::terminal
