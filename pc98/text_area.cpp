#include "pc98/text_area.h"

#include <algorithm>

namespace pc98 {

void PutCell(MachineAccess& m, int x, int y, std::uint16_t word, std::uint8_t attr) {
  int i = CellIndex(x, y);
  m->text.chars[i] = word;
  m->text.attrs[i] = attr;
  m.Changed();
}

// A row at a time: the cells of a row are next to each other in both arrays. The rows after
// the first are copies of it, one block copy each instead of a store a cell.
void FillCells(MachineAccess& m, int left, int top, int right, int bottom, std::uint16_t word,
               std::uint8_t attr) {
  TextLayer& t = m->text;
  int width = right - left + 1;
  if (width > 0 && top <= bottom) {
    std::uint16_t* chars = t.chars + CellIndex(left, top);
    std::uint8_t* attrs = t.attrs + CellIndex(left, top);
    std::fill_n(chars, width, word);
    std::fill_n(attrs, width, attr);
    for (int y = top + 1; y <= bottom; ++y) {
      std::copy_n(chars, width, t.chars + CellIndex(left, y));
      std::copy_n(attrs, width, t.attrs + CellIndex(left, y));
    }
  }
  m.Changed();
}

void ScrollUp(MachineAccess& m, int left, int top, int right, int bottom, std::uint8_t attr) {
  TextLayer& t = m->text;
  int width = right - left + 1;
  if (width > 0) {
    for (int y = top; y < bottom; ++y) {
      std::copy_n(t.chars + CellIndex(left, y + 1), width, t.chars + CellIndex(left, y));
      std::copy_n(t.attrs + CellIndex(left, y + 1), width, t.attrs + CellIndex(left, y));
    }
  }
  FillCells(m, left, bottom, right, bottom, BlankCell, attr);
}

} // namespace pc98
