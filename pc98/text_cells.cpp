/*
 * Converts between two-byte character codes and text-layer cell words. Going in, Shift JIS becomes
 * JIS and then one or two cells, or none for an invalid code. Coming back, a row is decoded cell
 * by cell into a Shift JIS string, with a space for each stray cell.
 */
#include "pc98/text_cells.h"

#include "text/sjis.h"

namespace pc98 {

namespace {

constexpr std::uint16_t RightHalfBit = 0x0080;

bool InJisRange(int b) {
  return b >= 0x21 && b <= 0x7E;
}

} // namespace

bool IsNarrowJisRow(int row) {
  return row >= 9 && row <= 11;
}

CellPair JisCells(std::uint16_t jis) {
  int j1 = jis >> 8, j2 = jis & 0xFF;
  if (!InJisRange(j1) || !InJisRange(j2)) return {0, 0, 0};
  // The second JIS byte goes high and the row number low: 2422h gives 2204h, with 2284h as its
  // right half.
  auto left = static_cast<std::uint16_t>(j2 << 8 | (j1 - 0x20));
  if (IsNarrowJisRow(j1 - 0x20)) return {left, 0, 1};
  return {left, static_cast<std::uint16_t>(left | RightHalfBit), 2};
}

CellPair SjisCells(std::uint8_t lead, std::uint8_t trail) {
  std::uint16_t jis = text::SjisToJis(lead, trail);
  if (jis == 0) return {0, 0, 0};
  return JisCells(jis);
}

CellChar ReadCell(const std::uint16_t* row, int count, int column) {
  if (column < 0 || column >= count) return {CellKind::Stray, 0, 1};
  std::uint16_t word = row[column];
  int high = word >> 8;
  if (high == 0) return {CellKind::Ank, static_cast<std::uint16_t>(word & 0xFF), 1};
  int jrow = word & 0x7F;
  if (!InJisRange(high) || jrow < 1 || jrow > 94) return {CellKind::Stray, 0, 1};
  auto jis = static_cast<std::uint16_t>((jrow + 0x20) << 8 | high);
  // Tested before the half bit, so a narrow cell decodes whether or not bit 7 is set.
  if (IsNarrowJisRow(jrow)) return {CellKind::Narrow, jis, 1};
  if (word & RightHalfBit) return {CellKind::Stray, 0, 1}; // its left half is not here
  // 2204h needs exactly 2284h beside it; a half cut off by the row's end is stray.
  if (column + 1 < count && row[column + 1] == (word | RightHalfBit))
    return {CellKind::Wide, jis, 2};
  return {CellKind::Stray, 0, 1};
}

int CellsToSjis(const std::uint16_t* row, int count, char* out, int size) {
  if (size <= 0) return 0;
  int n = 0;
  for (int column = 0; column < count;) {
    CellChar c = ReadCell(row, count, column);
    column += c.width;
    std::uint8_t bytes[2] = {' ', 0};
    int length = 1;
    if (c.kind == CellKind::Ank) {
      bytes[0] = static_cast<std::uint8_t>(c.code);
    } else if (c.kind != CellKind::Stray) {
      std::uint16_t sjis = text::JisToSjis(c.code);
      bytes[0] = static_cast<std::uint8_t>(sjis >> 8);
      bytes[1] = static_cast<std::uint8_t>(sjis & 0xFF);
      length = 2;
    }
    // Keeps room for the terminator and never splits a pair: size 4 holds one two-byte character,
    // not two.
    if (n + length > size - 1) break;
    for (int i = 0; i < length; ++i) out[n++] = static_cast<char>(bytes[i]);
  }
  out[n] = '\0';
  return n;
}

} // namespace pc98
