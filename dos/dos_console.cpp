#include "dos/dos_console.h"

#include "dos/function_key_row.h"
#include "pc98/machine_access.h"
#include "pc98/text_area.h"
#include "pc98/text_cells.h"
#include "text/sjis.h"

#include <algorithm>
#include <iterator>

namespace dos {

namespace {

constexpr std::uint8_t Esc = 0x1B;
constexpr int MaxParams = 4;
constexpr int MaxParamValue = 9999;

} // namespace

void MachineConsole::Write(const char* bytes, int count) {
  pc98::MachineAccess m(machine_);
  if (bytes == nullptr || count <= 0) return;
  for (int i = 0; i < count; ++i) Byte(m, static_cast<std::uint8_t>(bytes[i]));
  m.Changed();
}

void MachineConsole::Clear() {
  pc98::MachineAccess m(machine_);
  ClearScreen(m);
  m.Changed();
}

int MachineConsole::GetKey() {
  for (;;) {
    {
      // Looking at the buffer is no activity: the wait below may sleep.
      pc98::MachineAccess m(machine_, pc98::MachineAccess::Entry::Look);
      pc98::KeyBuffer& keys = m->key_buffer;
      if (keys.count > 0) {
        std::uint16_t word = keys.words[keys.head];
        keys.head = (keys.head + 1) % static_cast<int>(std::size(keys.words));
        --keys.count;
        return word & 0xFF;
      }
    }
    machine_.WaitForInterrupt();
  }
}

void MachineConsole::Byte(pc98::MachineAccess& m, std::uint8_t b) {
  if (pending_length_ > 0) {
    if (static_cast<std::uint8_t>(pending_[0]) == Esc) {
      Escape(m, b);
      return;
    }
    auto lead = static_cast<std::uint8_t>(pending_[0]);
    pending_length_ = 0;
    if (pc98::SjisCells(lead, b).width > 0) {
      Print(m, lead, b, 2);
      return;
    }
    Print(m, lead, 0, 1); // no valid trail: the lead shows as its ANK glyph, b stands alone
  }
  pc98::CrtCursor& k = m->cursor;
  switch (b) {
  case Esc:
    pending_[0] = static_cast<char>(Esc);
    pending_length_ = 1;
    break;
  case '\r':
    MoveTo(m, 0, k.y);
    break;
  case '\n':
    LineFeed(m);
    break;
  case '\b':
    MoveTo(m, std::max(k.x - 1, 0), k.y);
    break;
  case '\t': // spaces to the next tab stop, every eight columns
    do {
      Print(m, ' ', 0, 1);
    } while (k.x % 8 != 0 && !wrap_owed_);
    break;
  case 0x1A: // clears the screen, as on the console of the system
    ClearScreen(m);
    break;
  case 0x1E: // home
    MoveTo(m, 0, 0);
    break;
  default:
    if (b < 0x20) break; // other control bytes show nothing
    if (text::IsSjisLead(b)) {
      pending_[0] = static_cast<char>(b);
      pending_length_ = 1;
    } else {
      Print(m, b, 0, 1);
    }
  }
}

// Sequences: ESC [ parameters final (parameters 20h-3Fh, final 40h-7Eh), ESC ( x and ESC ) x,
// ESC = row column, and ESC with one other byte.
void MachineConsole::Escape(pc98::MachineAccess& m, std::uint8_t b) {
  int& n = pending_length_;
  if (n == 1) {
    if (b == '[' || b == '(' || b == ')' || b == '=') {
      pending_[n++] = static_cast<char>(b);
    } else {
      n = 0;
      if (b < 0x20) Byte(m, b); // a control byte is not swallowed (a second ESC starts anew)
    }
    return;
  }
  char kind = pending_[1];
  if (kind == '(' || kind == ')') {
    n = 0;
    return;
  }
  if (kind == '=') {
    if (n == 2) {
      pending_[n++] = static_cast<char>(b);
    } else {
      n = 0;
    }
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    // A sequence that filled the buffer is longer than any this console knows: dropped.
    if (n < static_cast<int>(sizeof pending_)) {
      ControlSequence(m, pending_ + 2, n - 2, static_cast<char>(b));
    }
    n = 0;
    return;
  }
  if (b >= 0x20 && b <= 0x3F) {
    if (n < static_cast<int>(sizeof pending_)) pending_[n++] = static_cast<char>(b);
    return;
  }
  // Not part of any sequence: the unfinished one is dropped and the byte stands on its own.
  n = 0;
  Byte(m, b);
}

void MachineConsole::ControlSequence(pc98::MachineAccess& m, const char* params, int length,
                                     char final) {
  bool private_mode = length > 0 && params[0] == '>';
  int values[MaxParams] = {};
  int count = 1;
  for (int i = private_mode ? 1 : 0; i < length; ++i) {
    char c = params[i];
    if (c >= '0' && c <= '9') {
      values[count - 1] = std::min(values[count - 1] * 10 + (c - '0'), MaxParamValue);
    } else if (c == ';' && count < MaxParams) {
      ++count;
    } else {
      return; // malformed: ignored
    }
  }
  pc98::CrtCursor& k = m->cursor;
  if (private_mode) {
    if ((final != 'h' && final != 'l') || count != 1) return;
    if (values[0] == 1) SetFunctionKeyLine(m, final == 'l');
    if (values[0] == 5) k.visible = final == 'l';
    return;
  }
  switch (final) {
  case 'J':
    if (count == 1 && values[0] == 2) ClearScreen(m);
    break;
  case 'K':
    if (count == 1 && values[0] == 2 && k.y <= m.LastTextRow()) {
      pc98::FillCells(m, 0, k.y, pc98::TextColumns - 1, k.y, pc98::BlankCell, attr_);
    }
    break;
  case 'H':
  case 'f':
    if (count <= 2) {
      int row = std::clamp(values[0], 1, m.LastTextRow() + 1);
      int column = std::clamp(values[1], 1, pc98::TextColumns);
      MoveTo(m, column - 1, row - 1);
    }
    break;
  default:
    break;
  }
}

void MachineConsole::Print(pc98::MachineAccess& m, std::uint8_t lead, std::uint8_t trail,
                           int length) {
  pc98::CellPair c = length == 2 ? pc98::SjisCells(lead, trail) : pc98::AnkCell(lead);
  pc98::CrtCursor& k = m->cursor;
  int last = m.LastTextRow();
  k.x = std::clamp(k.x, 0, pc98::TextColumns - 1);
  if (k.y > last) {
    pc98::ScrollUp(m, 0, 0, pc98::TextColumns - 1, last, attr_);
    k.y = last;
  }
  bool wrap = wrap_owed_ && k.x == wrap_x_ && k.y == wrap_y_;
  if (wrap || k.x + c.width > pc98::TextColumns) { // owed, or a double-byte one in column 80
    k.x = 0;
    LineFeed(m);
  }
  wrap_owed_ = false;
  std::uint8_t attr = attr_;
  pc98::PutCell(m, k.x, k.y, c.left, attr);
  if (c.width == 2) pc98::PutCell(m, k.x + 1, k.y, c.right, attr);
  k.x += c.width;
  if (k.x >= pc98::TextColumns) {
    k.x = pc98::TextColumns - 1;
    wrap_owed_ = true;
    wrap_x_ = k.x;
    wrap_y_ = k.y;
  }
}

void MachineConsole::LineFeed(pc98::MachineAccess& m) {
  pc98::CrtCursor& k = m->cursor;
  int last = m.LastTextRow();
  wrap_owed_ = false;
  if (k.y < last) {
    ++k.y;
    return;
  }
  pc98::ScrollUp(m, 0, 0, pc98::TextColumns - 1, last, attr_);
  k.y = last;
}

void MachineConsole::ClearScreen(pc98::MachineAccess& m) {
  pc98::FillCells(m, 0, 0, pc98::TextColumns - 1, pc98::TextRows - 1, pc98::BlankCell, attr_);
  if (fkey_line_) DrawFunctionKeyRow(m, attr_);
  MoveTo(m, 0, 0);
}

void MachineConsole::SetFunctionKeyLine(pc98::MachineAccess& m, bool shown) {
  pc98::CrtCursor& k = m->cursor;
  if (!shown) {
    fkey_line_ = false;
    m->reserved_rows = 0;
    ClearFunctionKeyRow(m, attr_);
    return;
  }
  if (!fkey_line_ && k.y == FunctionKeyRow) {
    // The labels take the cursor's row: the screen moves up so that nothing on it is hidden.
    pc98::ScrollUp(m, 0, 0, pc98::TextColumns - 1, FunctionKeyRow, attr_);
    k.y = FunctionKeyRow - 1;
  }
  fkey_line_ = true;
  m->reserved_rows = 1;
  DrawFunctionKeyRow(m, attr_);
}

void MachineConsole::MoveTo(pc98::MachineAccess& m, int x, int y) {
  m->cursor.x = x;
  m->cursor.y = y;
  wrap_owed_ = false;
}

void MachineConsole::Start() {
  pc98::MachineAccess m(machine_, pc98::MachineAccess::Entry::Host);
  fkey_line_ = true;
  attr_ = pc98::DefaultTextAttr;
  pending_length_ = 0;
  wrap_owed_ = false;
  m->reserved_rows = 1;
  pc98::FillCells(m, 0, 0, pc98::TextColumns - 1, pc98::TextRows - 1, pc98::BlankCell, attr_);
  DrawFunctionKeyRow(m, attr_);
  m->cursor = pc98::CrtCursor{};
  m.Changed();
}

} // namespace dos
