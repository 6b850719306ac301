// The text screen in a terminal's columns. Every character goes out in a form that takes
// exactly the cells it stands for, whatever width the terminal gives ambiguous characters
// (`ambiguous`, 1 or 2, host/char_width.h):
// - a one-cell character that the terminal would draw two columns wide gets a one-column
//   stand-in: the half-width katakana (with a combining sound mark) for the one-cell kana of
//   NEC row 10, ASCII brackets and quotes for those of row 11, ¥ Y M D h m s for the ANK
//   円年月日時分秒; where ambiguous characters are wide, ASCII lines and corners for the box
//   pieces, the half-width arrows and circle, and the nearest narrow block or mark for the rest;
// - a two-cell character that the terminal draws two columns wide goes alone; one it draws
//   one column wide is followed by a space, except a box piece, which becomes two one-cell
//   pieces that line up (host/box_pieces.h).
#pragma once

#include "host/screen_text.h"

#include <cstdint>
#include <string>

namespace host {

// One character as the terminal is sent it.
struct TermGlyph {
  char32_t cp = U' ';
  char32_t mark = 0;    // a combining mark sent after it, 0 for none
  bool inverse = false; // the text and background colours change places (block stand-ins)
  bool operator==(const TermGlyph&) const = default;
};

// The one-column form of a character that takes one cell.
TermGlyph NarrowGlyph(char32_t cp, int ambiguous);

// A character that takes two cells: one glyph over both (`joined`), or one in each.
struct WideGlyphs {
  bool joined = false;
  TermGlyph left, right;
};
WideGlyphs WideGlyph(char32_t cp, int ambiguous);

// A row of 80 cells as UTF-8 laid out in these forms, trailing spaces removed: in a terminal
// with the same `ambiguous`, each character stands where the machine has it.
std::string RowTerminalUtf8(const std::uint16_t* row, int ambiguous);
void AppendRowTerminalUtf8(const std::uint16_t* row, int ambiguous, std::string& out);

} // namespace host
