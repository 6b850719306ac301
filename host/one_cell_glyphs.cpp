/*
 * Makes glyphs one cell wide for characters that would otherwise need two, from three sources
 * tried in turn: pictures drawn here, kana built from the ANK font's half-width ones, and pictures
 * mirrored or turned. Each row is a 16-bit word with the leftmost dot in bit 15, so these glyphs
 * use the upper byte only. The drawing functions write the caller's rows only on success, which
 * lets one source fail and the next be tried.
 */
#include "host/one_cell_glyphs.h"

#include "text/kana.h"
#include "text/unicode.h"

#include <cstdint>

namespace host {
namespace {

constexpr int Height = 16;

// A glyph as 16 rows of 8 dots, '#' lit; rows not given are blank.
struct Picture {
  // An empty string is a blank row; the rows not given are null pointers, which end the drawing.
  char32_t cp;
  const char* rows[Height];
};

// Drawn in the ANK's own style: one-dot strokes, kana and marks in rows 1 to 13, brackets
// down to row 14. The closing brackets and 〟 are these mirrored (Mirrored below).
constexpr Picture Pictures[] = {
    {U'円',
     {"", "", "#######.", "#..#..#.", "#..#..#.", "#..#..#.", "#######.", "#.....#.", "#.....#.",
      "#.....#.", "#.....#.", "#.....#.", "#....##."}},
    {U'年',
     {"", ".#......", ".######.", "#..#....", "..#####.", "..#.#...", "..#.#...", "#######.",
      "....#...", "....#...", "....#...", "....#...", "....#..."}},
    {U'月',
     {"", "", ".#####..", ".#...#..", ".#...#..", ".#####..", ".#...#..", ".#...#..", ".#####..",
      ".#...#..", ".#...#..", "#....#..", "#...##.."}},
    {U'日',
     {"", "", ".#####..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#####..", ".#...#..",
      ".#...#..", ".#...#..", ".#...#..", ".#####.."}},
    {U'時',
     {"", "", ".....#..", "###.###.", "#.#..#..", "#.######", "###...#.", "#.#.#.#.", "#.#..##.",
      "###...#.", "#.....#.", ".....##."}},
    {U'分',
     {"", "", "..#.#...", "..#..#..", ".#....#.", "#......#", ".######.", "..#...#.", "..#...#.",
      "..#...#.", ".#....#.", ".#....#.", "#...##.."}},
    {U'秒',
     {"", "", "..#..#..", "##...#..", ".#.#.#.#", "####.#.#", ".#..#..#", "###....#", "###...#.",
      ".#...#..", ".#..#...", ".#.#....", ".##....."}},
    {U'ヰ',
     {"", "", "", ".######.", "...#.#..", "...#.#..", "#######.", "...#.#..", "...#.#..",
      "..#..#..", ".#...#..", "#....#.."}},
    {U'ヱ',
     {"", "", "", ".######.", "......#.", "...#.#..", "...#....", "...#....", "...#....",
      "...#....", "#######."}},
    {U'〝', {"", "", "..#..#..", "...#..#.", "....#..#"}},
    {U'〔',
     {"", "....##..", "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
      "...#....", "...#....", "...#....", "...#....", "...#....", "...#....", "....##.."}},
    {U'〈',
     {"", ".....#..", ".....#..", "....#...", "....#...", "...#....", "...#....", "..#.....",
      "..#.....", "...#....", "...#....", "....#...", "....#...", ".....#..", ".....#.."}},
    {U'《',
     {"", "....#.#.", "....#.#.", "...#.#..", "...#.#..", "..#.#...", "..#.#...", ".#.#....",
      ".#.#....", "..#.#...", "..#.#...", "...#.#..", "...#.#..", "....#.#.", "....#.#."}},
    {U'『',
     {"", "..#####.", "..#...#.", "..#.###.", "..#.#...", "..#.#...", "..#.#...", "..#.#...",
      "..#.#...", "..#.#...", "..###..."}},
    {U'【',
     {"", "..####..", "..###...", "..##....", "..##....", "..#.....", "..#.....", "..#.....",
      "..#.....", "..#.....", "..#.....", "..##....", "..##....", "..###...", "..####.."}},
};

struct Mirror {
  char32_t cp, of;
  bool upside_down; // turned half round rather than mirrored left to right
};

// Each `of` must be in Pictures: the lookup does not follow one mirrored entry to another.
constexpr Mirror Mirrored[] = {
    {U'〕', U'〔', false}, {U'〉', U'〈', false}, {U'》', U'《', false},
    {U'』', U'『', true},  {U'】', U'【', false}, {U'〟', U'〝', true},
};

// Bit 0 goes to bit 7 and so on: 0x0C, "....##..", becomes 0x30, "..##....".
std::uint8_t Reversed(std::uint8_t b) {
  std::uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1 << i)) r |= static_cast<std::uint8_t>(0x80 >> i);
  return r;
}

// Column x is bit 15 - x, so "#######." becomes 0xFE00.
bool DrawPicture(char32_t cp, GlyphRows& rows) {
  for (const Picture& p : Pictures) {
    if (p.cp != cp) continue;
    GlyphRows g{};
    for (int y = 0; y < Height && p.rows[y]; ++y)
      for (int x = 0; x < 8 && p.rows[y][x]; ++x)
        if (p.rows[y][x] == '#') g[y] |= static_cast<std::uint16_t>(0x8000u >> x);
    rows = g;
    return true;
  }
  return false;
}

// The sound marks in the top right corner, over the kana's own dots there.
constexpr std::uint8_t VoicedDots[] = {0x05, 0x05, 0x00};
// Bit 2 is column 5 and bit 0 column 7, so these rows light column 6, then 5 and 7, then 6 again:
// a small ring.
constexpr std::uint8_t SemiVoicedDots[] = {0x02, 0x05, 0x02};

// Builds a full-width kana from its half-width base: a small one by shrinking the base, any other
// by putting a sound mark over it.
bool DrawKana(char32_t cp, const PcfFont& ank, GlyphRows& rows) {
  text::KanaParts parts;
  std::uint8_t code[2];
  // The base must come out as a single Shift-JIS byte, since that byte is the glyph's number in
  // the ANK font; a two-byte code is refused.
  if (!text::HalfWidthParts(cp, parts) || text::UnicodeToSjis(parts.base, code) != 1) return false;
  GlyphRows base{};
  if (!ank.Glyph(code[0], base)) return false;
  GlyphRows g{};
  if (parts.small) {
    // Two thirds of the base, in the lower left of the cell: rows 1 to 13 into 5 to 12,
    // columns 0 to 6 into 1 to 5.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 5; ++x) {
        // Each new dot stands for a box of one or two rows and columns of the base and is lit if
        // any dot in it is, so that one-dot strokes survive. For y = 1, x = 2 the box is rows 2
        // and 3, columns 2 and 3, and the dot lands in row 6, column 3.
        bool lit = false;
        for (int sy = 1 + y * 13 / 8; sy < 1 + (y + 1) * 13 / 8; ++sy)
          for (int sx = x * 7 / 5; sx < (x + 1) * 7 / 5; ++sx)
            lit |= (base[sy] & (0x8000u >> sx)) != 0;
        if (lit) g[5 + y] |= static_cast<std::uint16_t>(0x8000u >> (1 + x));
      }
  } else {
    g = base;
    // Any mark but the semi-voiced one is drawn as voiced. The voiced mark's third row is blank,
    // but its corner is cleared all the same, which keeps the kana's strokes a row away from the
    // mark.
    const std::uint8_t* mark = parts.mark == text::SemiVoicedMark ? SemiVoicedDots : VoicedDots;
    for (int y = 0; y < 3; ++y) {
      g[y] &= static_cast<std::uint16_t>(~(0x0700u)); // clear columns 5 to 7 under the mark
      g[y] |= static_cast<std::uint16_t>(mark[y] << 8);
    }
  }
  rows = g;
  return true;
}

} // namespace

// False means that no source has the character, and `rows` is then as the caller left it.
bool DrawOneCellGlyph(char32_t cp, const PcfFont& ank, GlyphRows& rows) {
  if (DrawPicture(cp, rows) || DrawKana(cp, ank, rows)) return true;
  for (const Mirror& m : Mirrored) {
    if (m.cp != cp) continue;
    GlyphRows g{};
    if (!DrawPicture(m.of, g)) return false;
    GlyphRows out{};
    for (int y = 0; y < Height; ++y) {
      // Reversing every row mirrors left to right; taking the rows from the bottom as well makes
      // it a half turn. 『 fills rows 1 to 10, so 』 fills rows 5 to 14, its row 14 being row 1
      // reversed.
      auto b = Reversed(static_cast<std::uint8_t>(g[m.upside_down ? Height - 1 - y : y] >> 8));
      out[y] = static_cast<std::uint16_t>(b << 8);
    }
    rows = out;
    return true;
  }
  return false;
}

} // namespace host
