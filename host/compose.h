// The screen as the PC-98 shows it: the graphics planes through the analog palette, and the
// text layer over them.
#pragma once

#include "host/font.h"
#include "pc98/machine.h"

#include <cstdint>

namespace host {

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 400;
inline constexpr int ScreenBytes = ScreenWidth * ScreenHeight * 3;

// The phases of the display's blink clock; a host that shows the screen over time advances
// them, a still picture takes the defaults (blinking text shown, no cursor).
struct DisplayPhase {
  bool blink_shown = true;   // blinking characters are in their visible phase
  bool cursor_shown = false; // the cursor is drawn (when the machine shows it at all)
};

// Writes the 640 x 400 RGB image (ScreenBytes bytes, rows top to bottom) of `screen`:
// - graphics: the shown page's four planes (B, R, G, E as bits 0 to 3 of the colour) through
//   the 16-entry palette (4-bit levels times 17), while graphics display is on; black while
//   it is off;
// - text: 80 x 25 cells of 8 x 16 in the eight digital colours; clear glyph dots let the
//   graphics show through, there is no background colour; secret and blink-off blank the
//   glyph, reverse then inverts it; the vertical line is dot 4 of every row, the underline the
//   last row shifted 4 dots right into the next cell;
// - the cursor, when shown: the whole cell (block) or its last two rows (underline) inverted
//   in the cell's colour, both halves of a full-width character.
void ComposeScreen(const pc98::ScreenSnapshot& screen, const Font& font, DisplayPhase phase,
                   std::uint8_t* rgb);

// The graphics layer alone, as ComposeScreen draws it under the text: for hosts that show the
// text by other means (the terminal) and need only the picture behind it.
void ComposeGraphics(const pc98::ScreenSnapshot& screen, std::uint8_t* rgb);

// The text attribute's other bits.
inline constexpr std::uint8_t AttrVisible = 0x01; // clear: "secret", the glyph not shown
inline constexpr std::uint8_t AttrBlink = 0x02;
inline constexpr std::uint8_t AttrReverse = 0x04;
inline constexpr std::uint8_t AttrUnderline = 0x08;
inline constexpr std::uint8_t AttrVerticalLine = 0x10;

// The eight text colours: attribute bits 7, 6, 5 are green, red, blue.
inline void TextColour(std::uint8_t attr, std::uint8_t out[3]) {
  out[0] = (attr & 0x40) ? 255 : 0;
  out[1] = (attr & 0x80) ? 255 : 0;
  out[2] = (attr & 0x20) ? 255 : 0;
}

} // namespace host
