#include "pc98/text_area.h"

namespace pc98 {

void PutCell(Machine& m, int x, int y, std::uint16_t word, std::uint8_t attr) {
  int i = CellIndex(x, y);
  m.text.chars[i] = word;
  m.text.attrs[i] = attr;
  ++m.screen_version;
}

void FillCells(Machine& m, int left, int top, int right, int bottom, std::uint16_t word,
               std::uint8_t attr) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      m.text.chars[CellIndex(x, y)] = word;
      m.text.attrs[CellIndex(x, y)] = attr;
    }
  }
  ++m.screen_version;
}

void ScrollUp(Machine& m, int left, int top, int right, int bottom, std::uint8_t attr) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      m.text.chars[CellIndex(x, y)] = m.text.chars[CellIndex(x, y + 1)];
      m.text.attrs[CellIndex(x, y)] = m.text.attrs[CellIndex(x, y + 1)];
    }
  }
  FillCells(m, left, bottom, right, bottom, BlankCell, attr);
}

} // namespace pc98
