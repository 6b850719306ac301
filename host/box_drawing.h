// The line and block pieces the PC-98 keeps in glyph rows no font indexes: NEC row 12 (full
// width) and row 11 (half width) box drawing, and the block and box pieces among the ANK
// graphic codes. They are drawn here from their shape, by Unicode character, on the same
// line centre as the font's own JIS row 8 pieces (column 7, row 7 of a 16-dot cell; column 3
// of an 8-dot cell; heavy lines one dot thicker right and down), so all of them join.
#pragma once

#include "host/pcf_font.h"

namespace host {

// Draws `cp` into a cell `width` (8 or 16) dots wide and 16 high; false, and the rows left as
// they were, for a character not drawn here.
bool DrawShape(char32_t cp, int width, GlyphRows& rows);

// The arms of a box piece U+250C..U+254B meeting at its centre: up, down, left, right, each 0
// (none), 1 (light) or 2 (heavy); false for any other character.
bool BoxPieceArms(char32_t cp, int arms[4]);

} // namespace host
