#include "host/box_pieces.h"

#include "host/box_drawing.h"

namespace host {

bool SplitWidePiece(char32_t cp, PiecePair& out) {
  constexpr char32_t Light = U'\u2500', Heavy = U'\u2501';
  if (cp >= U'\u2500' && cp <= U'\u250B') {
    // Straight and dashed lines; in each group of four the first two run across, the others
    // down (U+2500..2503: ─ ━ │ ┃, then the triple and quadruple dashes).
    bool across = (cp - 0x2500) % 4 < 2;
    out = {cp, across ? cp : U' '};
    return true;
  }
  int arms[4];
  if (!BoxPieceArms(cp, arms)) return false;
  constexpr int Right = 3;
  out = {cp, arms[Right] == 0 ? U' ' : arms[Right] == 1 ? Light : Heavy};
  return true;
}

} // namespace host
