#include "pc98/text_area.h"

namespace pc98 {

void PutCell(MachineAccess& m, int x, int y, std::uint16_t word, std::uint8_t attr) {
  int i = CellIndex(x, y);
  m->text.chars[i] = word;
  m->text.attrs[i] = attr;
  m.Changed();
}

void FillCells(MachineAccess& m, int left, int top, int right, int bottom, std::uint16_t word,
               std::uint8_t attr) {
  TextLayer& t = m->text;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      t.chars[CellIndex(x, y)] = word;
      t.attrs[CellIndex(x, y)] = attr;
    }
  }
  m.Changed();
}

void ScrollUp(MachineAccess& m, int left, int top, int right, int bottom, std::uint8_t attr) {
  TextLayer& t = m->text;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      t.chars[CellIndex(x, y)] = t.chars[CellIndex(x, y + 1)];
      t.attrs[CellIndex(x, y)] = t.attrs[CellIndex(x, y + 1)];
    }
  }
  FillCells(m, left, bottom, right, bottom, BlankCell, attr);
}

} // namespace pc98
