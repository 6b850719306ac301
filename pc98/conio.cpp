// The console library on the machine's text VRAM. Every call holds the machine through a
// MachineAccess, which first lets the machine deliver what is due. The cursor is the CRT's,
// shared with the DOS console.
#include "pc98/conio.h"

#include "pc98/machine_access.h"
#include "pc98/text_area.h"
#include "pc98/text_cells.h"
#include "text/sjis.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

using namespace pc98;

namespace {

// The window in 0-based screen cells, its bottom kept off the function-key line.
struct Bounds {
  int left, top, right, bottom;
  bool Empty() const { return bottom < top; }
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Bounds OutputBounds(MachineAccess& m) {
  const ConsoleState& c = m->console;
  return {c.left - 1, c.top - 1, c.right - 1, std::min(c.bottom - 1, m.LastTextRow())};
}

// 1-based screen rectangle, inclusive.
bool ValidRect(int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && left <= right && top <= bottom && right <= TextColumns &&
         bottom <= TextRows;
}

std::uint8_t AttrByte(int attr) {
  static constexpr std::uint8_t colours[8] = {0x01, 0x21, 0x81, 0xA1, 0x41, 0x61, 0xC1, 0xE1};
  std::uint8_t b = colours[attr & 7];
  if (attr & 0x100) b |= 0x02; // blink
  if (attr & 0x200) b |= 0x04; // reverse
  if (attr & 0x400) b |= 0x08; // underline
  if (attr & 0x800) b |= 0x10; // vertical line
  return b;
}

// Puts text at the cursor, wrapping and scrolling inside the window. The cursor wraps as soon
// as a character fills the last column, so text that ends there scrolls the window at once.
class Writer {
public:
  explicit Writer(MachineAccess& m)
      : m_(m), b_(OutputBounds(m)), attr_(AttrByte(m->console.attr)) {}

  void Write(const char* text, int length) {
    if (b_.Empty() || length <= 0) return;
    PlaceCursor();
    const auto* s = reinterpret_cast<const std::uint8_t*>(text);
    for (int i = 0; i < length; ++i) {
      std::uint8_t c = s[i];
      switch (c) {
      case '\n':
        NextRow();
        break;
      case '\r':
        m_->cursor.x = b_.left;
        break;
      case '\b':
        if (m_->cursor.x > b_.left) --m_->cursor.x;
        break;
      case '\a': // no bell to ring
        break;
      default:
        if (text::IsSjisLead(c) && i + 1 < length) {
          CellPair pair = SjisCells(c, s[i + 1]);
          if (pair.width > 0) {
            Put(pair);
            ++i;
            break;
          }
        }
        // A lone lead byte, or one without a valid trail byte, shows as its ANK glyph; the
        // byte after it is read afresh.
        Put(AnkCell(c));
      }
    }
    m_.Changed();
  }

private:
  // The DOS console or a change of the function-key line may have left the cursor outside
  // the window; output starts at the nearest cell inside it.
  void PlaceCursor() {
    CrtCursor& k = m_->cursor;
    k.x = std::clamp(k.x, b_.left, b_.right);
    if (k.y > b_.bottom) {
      ScrollUp(m_, b_.left, b_.top, b_.right, b_.bottom, DefaultTextAttr);
      k.y = b_.bottom;
    }
    k.y = std::max(k.y, b_.top);
  }

  void NextRow() {
    if (m_->cursor.y < b_.bottom) {
      ++m_->cursor.y;
    } else {
      ScrollUp(m_, b_.left, b_.top, b_.right, b_.bottom, DefaultTextAttr);
    }
  }

  void Put(const CellPair& c) {
    CrtCursor& k = m_->cursor;
    if (c.width > b_.right - b_.left + 1) return; // a window too narrow never holds it
    if (k.x + c.width - 1 > b_.right) {           // not split: to the next row
      k.x = b_.left;
      NextRow();
    }
    PutCell(m_, k.x, k.y, c.left, attr_);
    if (c.width == 2) PutCell(m_, k.x + 1, k.y, c.right, attr_);
    k.x += c.width;
    if (k.x > b_.right) {
      k.x = b_.left;
      NextRow();
    }
  }

  MachineAccess& m_;
  Bounds b_;
  std::uint8_t attr_;
};

int Output(const char* text, int length) {
  MachineAccess m(CurrentMachine());
  Writer(m).Write(text, length);
  return length;
}

} // namespace

void SetTextMode(int mode) {
  if (mode != 0) return; // the 80 x 25 mode is the only one there is
  MachineAccess m(CurrentMachine());
  m->console = ConsoleState{};
  FillCells(m, 0, 0, TextColumns - 1, m.LastTextRow(), BlankCell, DefaultTextAttr);
  m->cursor.x = 0;
  m->cursor.y = 0;
}

void SetWindow(int left, int top, int right, int bottom) {
  MachineAccess m(CurrentMachine());
  if (!ValidRect(left, top, right, bottom)) return;
  m->console.left = left;
  m->console.top = top;
  m->console.right = right;
  m->console.bottom = bottom;
  m->cursor.x = left - 1;
  m->cursor.y = top - 1;
  m.Changed();
}

void clrscr() {
  MachineAccess m(CurrentMachine());
  Bounds b = OutputBounds(m);
  if (!b.Empty()) FillCells(m, b.left, b.top, b.right, b.bottom, BlankCell, DefaultTextAttr);
  m->cursor.x = b.left;
  m->cursor.y = b.top;
  m.Changed();
}

void gotoxy(int x, int y) {
  MachineAccess m(CurrentMachine());
  Bounds b = OutputBounds(m);
  int sx = b.left + x - 1, sy = b.top + y - 1;
  if (!b.Holds(sx, sy)) return;
  m->cursor.x = sx;
  m->cursor.y = sy;
  m.Changed();
}

int WhereX() {
  MachineAccess m(CurrentMachine(), MachineAccess::Entry::Look);
  return m->cursor.x - (m->console.left - 1) + 1;
}

int WhereY() {
  MachineAccess m(CurrentMachine(), MachineAccess::Entry::Look);
  return m->cursor.y - (m->console.top - 1) + 1;
}

int ConPuts(const char* text) {
  if (text == nullptr) return 0;
  int length = 0;
  while (text[length] != '\0') ++length;
  return Output(text, length);
}

// Formats into a fixed buffer; output that does not fit is formatted a second time into one
// of its exact size, so it is printed whole whatever the arguments.
int ConPrintf(const char* format, ...) {
  char buffer[1024];
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return n;
  }
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    va_end(again);
    return Output(buffer, n);
  }
  std::unique_ptr<char[]> big(new char[static_cast<std::size_t>(n) + 1]);
  std::vsnprintf(big.get(), static_cast<std::size_t>(n) + 1, format, again);
  va_end(again);
  return Output(big.get(), n);
}

void SetTextColor(int colour) {
  MachineAccess m(CurrentMachine());
  m->console.attr = (m->console.attr & ~0x0F) | (colour & 0x0F);
}

void SetTextAttr(int attr) {
  MachineAccess m(CurrentMachine());
  m->console.attr = attr;
}

void SetCursor(int shape) {
  MachineAccess m(CurrentMachine());
  if (shape < 0 || shape > 2) return;
  m->cursor.visible = shape != 0;
  if (shape != 0) m->cursor.shape = shape;
  m.Changed();
}

void Delay(int ms) {
  Machine& m = CurrentMachine();
  m.Touch();
  if (ms > 0) m.SleepMs(ms);
}

int SaveText(int left, int top, int right, int bottom, void* buffer) {
  MachineAccess m(CurrentMachine());
  if (buffer == nullptr || !ValidRect(left, top, right, bottom)) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  for (int y = top - 1; y < bottom; ++y) {
    for (int x = left - 1; x < right; ++x) {
      std::uint16_t word = m->text.chars[CellIndex(x, y)];
      *out++ = static_cast<std::uint8_t>(word & 0xFF);
      *out++ = static_cast<std::uint8_t>(word >> 8);
      *out++ = m->text.attrs[CellIndex(x, y)];
      *out++ = 0xFF; // the attribute word's odd byte, which does not exist
    }
  }
  return 1;
}

int RestoreText(int left, int top, int right, int bottom, const void* buffer) {
  MachineAccess m(CurrentMachine());
  if (buffer == nullptr || !ValidRect(left, top, right, bottom)) return 0;
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  int last = m.LastTextRow();
  for (int y = top - 1; y < bottom; ++y) {
    for (int x = left - 1; x < right; ++x, in += 4) {
      if (y > last) continue; // the function-key line keeps its row
      m->text.chars[CellIndex(x, y)] = static_cast<std::uint16_t>(in[0] | in[1] << 8);
      m->text.attrs[CellIndex(x, y)] = in[2];
    }
  }
  m.Changed();
  return 1;
}
