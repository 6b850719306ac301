/*
 * Checks how the machine's characters are fitted into terminal columns, where some characters are
 * one column wide on one terminal and two on another. The first test pins the width function, and
 * the later ones lean on it to measure the glyphs chosen for one-cell and two-cell characters. One
 * sweep covers the whole character range for the widths alone, two tables fix particular
 * substitutes, and the last test sends a complete row through the layout. The ambiguous width, 1
 * or 2, is passed to each call, so both kinds of terminal are tested without one.
 */
#include "host/char_width.h"
#include "host/terminal_text.h"
#include "pc98/text_cells.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// The columns of a glyph are those of its base character plus those of its combining mark, where 0
// means no mark. The voicing marks count 0, so ｶ with U+3099 still measures 1.
int GlyphColumns(const TermGlyph& g, int ambiguous) {
  return TerminalColumns(g.cp, ambiguous) + (g.mark ? TerminalColumns(g.mark, ambiguous) : 0);
}

TEST(CharWidth, AsUnicodeCountsThemWithTheAmbiguousWidthGiven) {
  struct Case {
    char32_t cp;
    int narrow, wide; // columns where ambiguous characters take 1, and 2
  };
  const Case cases[] = {
      {U'A', 1, 1},      {U'¥', 1, 1},  {U'ｶ', 1, 1}, {U'日', 2, 2},     {U'あ', 2, 2},
      {U'Ａ', 2, 2},     {U'￠', 2, 2}, {U'①', 1, 2}, {U'α', 1, 2},      {U'Я', 1, 2},
      {U'→', 1, 2},      {U'○', 1, 2},  {U'─', 1, 2}, {U'▀', 1, 2},      {U'‾', 1, 2},
      {U'▐', 1, 1},      {U'▗', 1, 1},  {U'⎽', 1, 1}, {U'￫', 1, 1},      {U'￮', 1, 1},
      {U'«', 1, 1},      {U'♦', 1, 1},  {U'╌', 1, 1}, {U'\u3099', 0, 0}, {U'\u309A', 0, 0},
      {U'\u0301', 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalColumns(c.cp, 1), c.narrow) << std::hex << static_cast<unsigned>(c.cp);
    EXPECT_EQ(TerminalColumns(c.cp, 2), c.wide) << std::hex << static_cast<unsigned>(c.cp);
  }
}

// Every character the machine can show takes in the terminal exactly the cells it takes on the
// machine, whichever width the terminal gives ambiguous characters.
TEST(TerminalText, EveryCharacterTakesItsOwnCells) {
  for (int ambiguous : {1, 2}) {
    for (int code = 0; code < 0x100; ++code) {
      char32_t cp = text::AnkToUnicode(static_cast<std::uint8_t>(code));
      // Zero means the code has no character, so there is nothing to measure.
      if (cp == 0) continue;
      EXPECT_EQ(GlyphColumns(NarrowGlyph(cp, ambiguous), ambiguous), 1)
          << "ANK " << std::hex << code << " with ambiguous width " << ambiguous;
    }
    for (int row = 1; row <= 94; ++row) {
      for (int cell = 0x21; cell <= 0x7E; ++cell) {
        // Addition binds tighter than the shift, and the shift tighter than the bar, so row 1 with
        // cell 0x21 gives 0x2121.
        auto jis = static_cast<std::uint16_t>((row + 0x20) << 8 | cell);
        char32_t cp = text::JisToUnicode(jis);
        if (cp == 0) continue;
        // Characters of these rows have two-byte codes but fill one cell, so they go through the
        // one-cell path and must measure 1.
        if (pc98::IsNarrowJisRow(row)) {
          EXPECT_EQ(GlyphColumns(NarrowGlyph(cp, ambiguous), ambiguous), 1)
              << "JIS " << std::hex << jis << " with ambiguous width " << ambiguous;
          continue;
        }
        WideGlyphs w = WideGlyph(cp, ambiguous);
        // A joined glyph covers both cells with its left part, so the right part is not counted.
        // Otherwise the two parts are printed one after the other and their widths add up.
        int columns = w.joined ? GlyphColumns(w.left, ambiguous)
                               : GlyphColumns(w.left, ambiguous) + GlyphColumns(w.right, ambiguous);
        EXPECT_EQ(columns, 2) << "JIS " << std::hex << jis << " with ambiguous width " << ambiguous;
        // A sum of 2 could also come from 2 and 0. Requiring 1 on the left keeps the border
        // between the two cells in its place.
        if (!w.joined) {
          EXPECT_EQ(GlyphColumns(w.left, ambiguous), 1) << "JIS " << std::hex << jis;
        }
      }
    }
  }
}

TEST(TerminalText, OneCellCharactersThatWouldTakeTwoColumnsHaveStandIns) {
  struct Case {
    char32_t cp;
    int ambiguous;
    TermGlyph glyph;
  };
  const Case cases[] = {
      {U'ガ', 1, {U'ｶ', U'\u3099'}},
      {U'ポ', 2, {U'ﾎ', U'\u309A'}},
      {U'ヴ', 1, {U'ｳ', U'\u3099'}},
      {U'ヶ', 1, {U'ｹ'}},
      {U'〝', 1, {U'"'}},
      {U'『', 1, {U'｢'}},
      {U'】', 2, {U']'}},
      {U'《', 1, {U'«'}},
      {U'円', 1, {U'¥'}},
      {U'秒', 2, {U's'}},
      {U'─', 1, {U'─'}},
      {U'─', 2, {U'-'}},
      {U'┃', 2, {U'|'}},
      {U'┌', 2, {U'+'}},
      {U'╋', 2, {U'+'}},
      {U'═', 2, {U'='}},
      {U'╭', 2, {U'+'}},
      {U'┄', 2, {U'-'}},
      {U'→', 1, {U'→'}},
      {U'→', 2, {U'￫'}},
      {U'○', 2, {U'￮'}},
      {U'’', 2, {U'\''}},
      {U'‾', 2, {U'~'}},
      {U'█', 2, {U' ', 0, true}},
      {U'▌', 2, {U'▐', 0, true}},
      {U'◢', 2, {U'▗'}},
      {U'▔', 2, {U'⎺'}},
      {U'ｱ', 2, {U'ｱ'}},
      {U'A', 2, {U'A'}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NarrowGlyph(c.cp, c.ambiguous), c.glyph)
        << std::hex << static_cast<unsigned>(c.cp) << " with ambiguous width " << c.ambiguous;
}

TEST(TerminalText, TwoCellCharactersGoAloneWhereTheTerminalDrawsThemWide) {
  struct Case {
    char32_t cp;
    int ambiguous;
    bool joined;
    char32_t left, right;
  };
  // At width 2 ① fills both cells by itself; at width 1 a blank has to follow it. ┌ is followed by
  // ─ instead, so that the frame's line runs on to the next cell, while the line of ┐ ends there
  // and a blank is right.
  const Case cases[] = {
      {U'日', 1, true, U'日', U' '}, {U'①', 2, true, U'①', U' '},  {U'①', 1, false, U'①', U' '},
      {U'┌', 2, true, U'┌', U' '},   {U'┌', 1, false, U'┌', U'─'}, {U'┐', 1, false, U'┐', U' '},
      {U'α', 1, false, U'α', U' '},
  };
  for (const Case& c : cases) {
    WideGlyphs w = WideGlyph(c.cp, c.ambiguous);
    EXPECT_EQ(w.joined, c.joined) << std::hex << static_cast<unsigned>(c.cp) << " " << c.ambiguous;
    EXPECT_EQ(w.left.cp, c.left) << std::hex << static_cast<unsigned>(c.cp) << " " << c.ambiguous;
    // For a joined glyph the right part has no meaning here and is not compared.
    if (!c.joined) {
      EXPECT_EQ(w.right.cp, c.right) << std::hex << static_cast<unsigned>(c.cp);
    }
  }
}

TEST(TerminalText, ARowIsLaidOutForTheTerminal) {
  std::uint16_t row[pc98::TextColumns];
  // The cells that are not written below must hold spaces. The expected strings stop at ┐, so
  // trailing spaces are dropped from the output.
  for (std::uint16_t& w : row) w = ' ';
  int column = 0;
  // Stores one or two cells, as the character needs, and moves column past them, so the calls must
  // come in screen order.
  auto put = [&](std::uint8_t lead, std::uint8_t trail) {
    pc98::CellPair cells = pc98::SjisCells(lead, trail);
    row[column++] = cells.left;
    if (cells.width == 2) row[column++] = cells.right;
  };
  put(0x86, 0xAE); // ┌ of the NEC row
  put(0x87, 0x40); // ①
  put(0x85, 0xE4); // ガ, one cell
  row[column++] = 'x';
  row[column++] = 0xF2; // 年
  put(0x86, 0xB2);      // ┐
  // At width 1 the two-cell characters are filled out, ┌ with ─ and ① with a space. At width 2
  // they take both columns alone, so the fillers vanish. Either way x comes after five columns:
  // two, two and one.
  EXPECT_EQ(RowTerminalUtf8(row, 1), "┌─① ｶ\u3099xY┐");
  EXPECT_EQ(RowTerminalUtf8(row, 2), "┌①ｶ\u3099xY┐");
}

} // namespace
} // namespace host
