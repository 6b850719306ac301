// The graphics layer as a picture of its own in terminals that show images, dot for dot instead
// of two dots a cell:
// - the kitty graphics protocol (kitty, WezTerm, Konsole): the image is sent once, kept by the
//   terminal under the text (below the cells that have a background colour of their own, so a
//   reversed cell still shows its colour) and replaced when the graphics change;
// - sixel (xterm -ti vt340, foot, mlterm): the terminal draws the image into its cells, and text
//   written afterwards covers it; in sixel display mode the image starts at the screen's top
//   left, so it is as large as the screen up to the frame's far corner, and transparent outside
//   the frame.
#pragma once

#include <cstdint>
#include <string>

namespace host::terminal {

enum class GraphicsMode : std::uint8_t { Blocks, Kitty, Sixel };

// An RGB picture, 3 bytes a dot, rows top to bottom.
struct RgbPicture {
  const std::uint8_t* rgb = nullptr;
  int width = 0, height = 0;
};

// Shows `picture` scaled to `columns` x `rows` cells from the cursor, under the text, in place
// of any picture shown before; the cursor does not move.
void AppendKittyImage(const RgbPicture& picture, int columns, int rows, std::string& out);
// Takes every picture of this program off the screen.
void AppendKittyDelete(std::string& out);

// Draws `picture` over the cells from (`top`, `left`) (0-based), `columns` x `rows` cells of
// `cell_width` x `cell_height` dots.
void AppendSixelImage(const RgbPicture& picture, int top, int left, int columns, int rows,
                      int cell_width, int cell_height, std::string& out);

// What a terminal needs to be given back: sixel display mode off.
inline constexpr const char* SixelLeaveBytes = "\x1b[?80l";
inline constexpr const char* KittyLeaveBytes = "\x1b_Ga=d,d=A,q=2\x1b\\";

} // namespace host::terminal
