#include "host/terminal_text.h"

#include "host/box_drawing.h"
#include "host/box_pieces.h"
#include "host/char_width.h"
#include "text/kana.h"
#include "text/utf8.h"

namespace host {
namespace {

struct StandIn {
  char32_t cp;
  TermGlyph glyph;
};

// One-cell characters that every terminal draws two columns wide.
constexpr StandIn WideStandIns[] = {
    // NEC row 10: the kana without a half-width form or parts of their own.
    {U'ヰ', {U'ｲ'}},
    {U'ヱ', {U'ｴ'}},
    // NEC row 11: quotes and brackets.
    {U'〝', {U'"'}},
    {U'〟', {U'"'}},
    {U'〔', {U'('}},
    {U'〕', {U')'}},
    {U'〈', {U'<'}},
    {U'〉', {U'>'}},
    {U'《', {U'«'}},
    {U'》', {U'»'}},
    {U'『', {U'｢'}},
    {U'』', {U'｣'}},
    {U'【', {U'['}},
    {U'】', {U']'}},
    // ANK F1h-F7h: the money and date units.
    {U'円', {U'¥'}},
    {U'年', {U'Y'}},
    {U'月', {U'M'}},
    {U'日', {U'D'}},
    {U'時', {U'h'}},
    {U'分', {U'm'}},
    {U'秒', {U's'}},
};

// One-cell characters of ambiguous width, for terminals that draw those two columns wide. Box
// pieces are handled apart (BoxStandIn).
constexpr StandIn AmbiguousStandIns[] = {
    {U'→', {U'￫'}},
    {U'←', {U'￩'}},
    {U'↑', {U'￪'}},
    {U'↓', {U'￬'}},
    {U'○', {U'￮'}},
    {U'●', {U'*'}},
    {U'♠', {U'S'}},
    {U'♥', {U'H'}},
    {U'♣', {U'C'}},
    {U'’', {U'\''}},
    {U'‘', {U'\''}},
    {U'”', {U'"'}},
    {U'“', {U'"'}},
    {U'‐', {U'-'}},
    {U'‾', {U'~'}},
    {U'╱', {U'/'}},
    {U'╲', {U'\\'}},
    {U'╳', {U'X'}},
    // Blocks: the narrow blocks and lines nearest in shape; a block covering most of the cell
    // shows as the cell in the text colour.
    {U'▁', {U'⎽'}},
    {U'▂', {U'⎽'}},
    {U'▃', {U'⎽'}},
    {U'▄', {U' ', 0, true}},
    {U'▅', {U' ', 0, true}},
    {U'▆', {U' ', 0, true}},
    {U'▇', {U' ', 0, true}},
    {U'█', {U' ', 0, true}},
    {U'▉', {U' ', 0, true}},
    {U'▊', {U' ', 0, true}},
    {U'▋', {U'▐', 0, true}},
    {U'▌', {U'▐', 0, true}},
    {U'▍', {U'⎸'}},
    {U'▎', {U'⎸'}},
    {U'▏', {U'⎸'}},
    {U'▔', {U'⎺'}},
    {U'▕', {U'⎹'}},
    {U'◢', {U'▗'}},
    {U'◣', {U'▖'}},
    {U'◥', {U'▝'}},
    {U'◤', {U'▘'}},
};

template <std::size_t N> const TermGlyph* Find(const StandIn (&table)[N], char32_t cp) {
  for (const StandIn& s : table)
    if (s.cp == cp) return &s.glyph;
  return nullptr;
}

// ASCII for a box piece: a line across, a line down, or a corner, tee or crossing.
bool BoxStandIn(char32_t cp, TermGlyph& out) {
  if (cp >= 0x2500 && cp <= 0x250B) { // straight and dashed lines, two across then two down
    out = {(cp - 0x2500) % 4 < 2 ? U'-' : U'|'};
    return true;
  }
  if (cp == 0x2550) { // ═
    out = {U'='};
    return true;
  }
  int arms[4];
  if (BoxPieceArms(cp, arms)) {
    bool down = arms[0] || arms[1], across = arms[2] || arms[3];
    out = {down && across ? U'+' : down ? U'|' : U'-'};
    return true;
  }
  if ((cp >= 0x2551 && cp <= 0x2570)) { // double and rounded corners, tees and crossings
    out = {U'+'};
    return true;
  }
  return false;
}

} // namespace

TermGlyph NarrowGlyph(char32_t cp, int ambiguous) {
  if (TerminalColumns(cp, ambiguous) == 1) return {cp};
  // The kana of NEC row 10: their half-width base with its sound mark (the small ones as their
  // base, for want of a small half-width form).
  text::KanaParts kana;
  if (text::HalfWidthParts(cp, kana)) return {kana.base, kana.mark};
  if (const TermGlyph* g = Find(WideStandIns, cp)) return *g;
  TermGlyph box;
  if (BoxStandIn(cp, box)) return box;
  if (const TermGlyph* g = Find(AmbiguousStandIns, cp)) return *g;
  return {U'?'};
}

WideGlyphs WideGlyph(char32_t cp, int ambiguous) {
  WideGlyphs out;
  int columns = TerminalColumns(cp, ambiguous);
  if (columns == 2) {
    out.joined = true;
    out.left = {cp};
    return out;
  }
  PiecePair piece;
  if (SplitWidePiece(cp, piece)) {
    out.left = NarrowGlyph(piece.left, ambiguous);
    out.right = NarrowGlyph(piece.right, ambiguous);
    return out;
  }
  out.left = columns == 1 ? TermGlyph{cp} : TermGlyph{U' '};
  return out;
}

std::string RowTerminalUtf8(const std::uint16_t* row, int ambiguous) {
  std::string line;
  AppendRowTerminalUtf8(row, ambiguous, line);
  return line;
}

void AppendRowTerminalUtf8(const std::uint16_t* row, int ambiguous, std::string& out) {
  CellText cells[pc98::TextColumns];
  RowText(row, cells);
  // A cell sends at most a glyph and its mark (a wide piece two glyphs over its two cells).
  char line[pc98::TextColumns * 2 * text::MaxUtf8Bytes];
  int length = 0, kept = 0;
  auto put = [&](const TermGlyph& g) {
    length += text::EncodeUtf8(g.cp, line + length);
    if (g.mark) length += text::EncodeUtf8(g.mark, line + length);
    if (g.cp != U' ') kept = length;
  };
  for (const CellText& c : cells) {
    if (c.width == 0) continue;
    if (c.width == 1) {
      put(NarrowGlyph(c.cp, ambiguous));
      continue;
    }
    WideGlyphs w = WideGlyph(c.cp == U'\u3000' ? U' ' : c.cp, ambiguous);
    put(w.left);
    if (!w.joined) put(w.right);
  }
  out.append(line, kept);
}

} // namespace host
