#include "pc98/text_area.h"

#include <algorithm>
#include <cstring>

namespace pc98 {

void PutCell(MachineAccess& m, int x, int y, std::uint16_t word, std::uint8_t attr) {
  int i = CellIndex(x, y);
  m->text.chars[i] = word;
  m->text.attrs[i] = attr;
  m.Changed();
}

// A row at a time: the cells of a row are next to each other in both arrays. The words of
// the rows after the first are copies of its own, one block copy a row instead of a store a
// cell; the rows never overlap.
void FillCells(MachineAccess& m, int left, int top, int right, int bottom, std::uint16_t word,
               std::uint8_t attr) {
  TextLayer& t = m->text;
  int width = right - left + 1;
  if (width > 0 && top <= bottom) {
    std::uint16_t* first = t.chars + CellIndex(left, top);
    std::fill_n(first, width, word);
    for (int y = top + 1; y <= bottom; ++y)
      std::memcpy(t.chars + CellIndex(left, y), first, width * sizeof *first);
    for (int y = top; y <= bottom; ++y) std::memset(t.attrs + CellIndex(left, y), attr, width);
  }
  m.Changed();
}

void ScrollUp(MachineAccess& m, int left, int top, int right, int bottom, std::uint8_t attr) {
  TextLayer& t = m->text;
  int width = right - left + 1;
  if (width > 0) {
    for (int y = top; y < bottom; ++y) {
      std::memcpy(t.chars + CellIndex(left, y), t.chars + CellIndex(left, y + 1),
                  width * sizeof t.chars[0]);
      std::memcpy(t.attrs + CellIndex(left, y), t.attrs + CellIndex(left, y + 1), width);
    }
  }
  FillCells(m, left, bottom, right, bottom, BlankCell, attr);
}

} // namespace pc98
