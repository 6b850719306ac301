#include "pc98/text_cells.h"

namespace pc98 {

namespace {

constexpr std::uint16_t RightHalfBit = 0x0080;

bool InJisRange(int b) {
  return b >= 0x21 && b <= 0x7E;
}

} // namespace

bool IsSjisLead(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsSjisTrail(std::uint8_t b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

std::uint16_t SjisToJis(std::uint8_t lead, std::uint8_t trail) {
  if (!IsSjisLead(lead) || !IsSjisTrail(trail)) return 0;
  int s1 = lead >= 0xE0 ? lead - 0x40 : lead;
  int j1 = (s1 - 0x81) * 2 + 0x21;
  int j2;
  if (trail >= 0x9F) {
    j1 += 1;
    j2 = trail - 0x7E;
  } else {
    j2 = trail - 0x1F - (trail >= 0x80 ? 1 : 0);
  }
  // Lead bytes F0h-FCh lie past row 94: no JIS code, and no cell can hold them.
  if (!InJisRange(j1) || !InJisRange(j2)) return 0;
  return static_cast<std::uint16_t>(j1 << 8 | j2);
}

bool JisToSjis(std::uint16_t jis, std::uint8_t out[2]) {
  int j1 = jis >> 8, j2 = jis & 0xFF;
  if (!InJisRange(j1) || !InJisRange(j2)) return false;
  int row = j1 - 0x20; // 1 to 94
  int lead = (row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0);
  int trail;
  if (row % 2 == 1) {
    trail = j2 + 0x1F;
    if (trail >= 0x7F) trail += 1; // the trail bytes skip 7Fh
  } else {
    trail = j2 + 0x7E;
  }
  out[0] = static_cast<std::uint8_t>(lead);
  out[1] = static_cast<std::uint8_t>(trail);
  return true;
}

bool IsNarrowJisRow(int row) {
  return row >= 9 && row <= 11;
}

CellPair JisCells(std::uint16_t jis) {
  int j1 = jis >> 8, j2 = jis & 0xFF;
  if (!InJisRange(j1) || !InJisRange(j2)) return {0, 0, 0};
  auto left = static_cast<std::uint16_t>(j2 << 8 | (j1 - 0x20));
  if (IsNarrowJisRow(j1 - 0x20)) return {left, 0, 1};
  return {left, static_cast<std::uint16_t>(left | RightHalfBit), 2};
}

CellPair SjisCells(std::uint8_t lead, std::uint8_t trail) {
  std::uint16_t jis = SjisToJis(lead, trail);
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
  if (IsNarrowJisRow(jrow)) return {CellKind::Narrow, jis, 1};
  if (word & RightHalfBit) return {CellKind::Stray, 0, 1}; // its left half is not here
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
      JisToSjis(c.code, bytes);
      length = 2;
    }
    if (n + length > size - 1) break;
    for (int i = 0; i < length; ++i) out[n++] = static_cast<char>(bytes[i]);
  }
  out[n] = '\0';
  return n;
}

} // namespace pc98
