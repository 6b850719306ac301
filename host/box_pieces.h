// Full-width box-drawing pieces in the terminal. The PC-98 draws them 16 dots wide, with their
// centre at dot 7, the right edge of the left half; a terminal draws the same characters one
// cell wide. So each piece becomes two single-width ones: the piece itself in the left cell,
// where its centre is, and in the right cell only what crosses it, the right arm continued as
// a line of the same weight (or the dashed line continued), else nothing. Frames then line up
// in any terminal: ┌ gives "┌─", ─ "──", ┐ "┐ " and │ "│ ".
#pragma once

namespace host {

struct PiecePair {
  char32_t left = U' ';
  char32_t right = U' ';
};

// False for a character that is not a box piece (U+2500..U+254B).
bool SplitWidePiece(char32_t cp, PiecePair& out);

} // namespace host
