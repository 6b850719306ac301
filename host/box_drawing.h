// The line and block pieces the PC-98 keeps in glyph rows no font indexes: NEC row 12 (full
// width, and JIS row 8, which shows the same pieces here) and row 11 (half width) box drawing,
// and the block and box pieces among the ANK graphic codes. They are drawn here from their
// shape, by Unicode character, where the character ROM has their lines (columns and rows from 0
// at the cell's top left): down column 8 of a full-width piece and column 4 of a half-width
// one; across row 7 in rows 11 and 12, but row 8 in the ANK pieces, whose double lines are rows
// 4 and 10; heavy lines one dot thicker right and down. Row 12's dashes start one dot in, and
// the ANK's rounded corners are arcs. So a frame of one face joins, and where ANK lines meet
// those of rows 11 and 12 there is the machine's one-dot jog.
#pragma once

#include "host/pcf_font.h"

namespace host {

enum class BoxFace {
  Full, // NEC row 12 and JIS row 8: 16 dots wide
  Half, // NEC row 11: 8 dots wide
  Ank,  // the ANK graphic codes: 8 dots wide
};

// Draws `cp` in the face's cell, 16 dots high; false, and the rows left as they were, for a
// character not drawn here.
bool DrawShape(char32_t cp, BoxFace face, GlyphRows& rows);

// The arms of a box piece U+250C..U+254B meeting at its centre: up, down, left, right, each 0
// (none), 1 (light) or 2 (heavy); false for any other character.
bool BoxPieceArms(char32_t cp, int arms[4]);

} // namespace host
