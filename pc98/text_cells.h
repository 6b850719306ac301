// Shift-JIS characters and the words the PC-98 keeps in its text VRAM, both ways (the byte
// and JIS arithmetic itself is text/sjis.h).
//
// An ANK character is one cell 00cch. A double-byte character is two cells: the left holds
// (j1 - 20h) | (j2 << 8) for its JIS code j1 j2, the right the same word with 80h set in the
// low byte. JIS rows 9 to 11 (Shift-JIS 8540h-869Eh) are shown half-width and take one cell,
// the left word alone.
#pragma once

#include <cstdint>

namespace pc98 {

// True for the JIS rows the PC-98 shows in a single cell (9 to 11).
bool IsNarrowJisRow(int row);

// What one character puts on the screen.
struct CellPair {
  std::uint16_t left = 0;  // the first (or only) cell
  std::uint16_t right = 0; // the second cell; meaningful when width is 2
  int width = 1;           // columns the character takes
};

inline CellPair AnkCell(std::uint8_t code) {
  return {code, 0, 1};
}
// The cells of a JIS code; a code out of range gives width 0.
CellPair JisCells(std::uint16_t jis);
// The cells of a double-byte Shift-JIS character; width 0 when the pair is not valid, in which
// case the caller shows the lead byte as an ANK cell and reads the trail byte afresh.
CellPair SjisCells(std::uint8_t lead, std::uint8_t trail);

// How a row of cells reads back.
enum class CellKind : std::uint8_t {
  Ank,    // one cell, an ANK code
  Narrow, // one cell, a half-width JIS code (rows 9 to 11)
  Wide,   // this cell and the next, a full-width JIS code
  Stray,  // a half of a double-byte character without its partner, or no character at all
};

struct CellChar {
  CellKind kind = CellKind::Ank;
  std::uint16_t code = 0; // the ANK byte or the JIS code; 0 for Stray
  int width = 1;          // cells this character covers, 2 only for Wide
};

// The character that starts at row[column] of a row of `count` cells. A left half at the end of
// the row, or one whose right neighbour is not its partner, is Stray, as is a right half read
// on its own.
CellChar ReadCell(const std::uint16_t* row, int count, int column);

// A row of cells back to Shift-JIS: ANK codes as single bytes, JIS codes as their two bytes,
// stray halves as spaces. Writes at most `size` - 1 bytes and a terminating zero (a character
// that does not fit whole is left out); returns the bytes written without the zero.
int CellsToSjis(const std::uint16_t* row, int count, char* out, int size);

} // namespace pc98
