#include "dos/dos_console.h"

#include "dos/function_key_row.h"
#include "pc98/text_area.h"
#include "pc98/text_cells.h"
#include "text/sjis.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace dos {

namespace {

constexpr std::uint8_t Esc = 0x1B;
constexpr int MaxParams = 4;
constexpr int MaxParamValue = 9999;

} // namespace

void MachineConsole::Write(const char* bytes, int count) {
  machine_.Touch();
  if (bytes == nullptr || count <= 0) return;
  std::lock_guard lock(machine_.Mutex());
  for (int i = 0; i < count; ++i) Byte(static_cast<std::uint8_t>(bytes[i]));
  ++machine_.screen_version;
}

void MachineConsole::Clear() {
  machine_.Touch();
  std::lock_guard lock(machine_.Mutex());
  ClearScreen();
  ++machine_.screen_version;
}

int MachineConsole::GetKey() {
  for (;;) {
    machine_.Poll(); // looking at the buffer is no activity: the wait below may sleep
    {
      std::lock_guard lock(machine_.Mutex());
      pc98::KeyBuffer& keys = machine_.key_buffer;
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

void MachineConsole::Byte(std::uint8_t b) {
  pc98::DosConsoleState& d = machine_.dos_console;
  if (d.pending_length > 0) {
    if (static_cast<std::uint8_t>(d.pending[0]) == Esc) {
      Escape(b);
      return;
    }
    auto lead = static_cast<std::uint8_t>(d.pending[0]);
    d.pending_length = 0;
    if (pc98::SjisCells(lead, b).width > 0) {
      Print(lead, b, 2);
      return;
    }
    Print(lead, 0, 1); // no valid trail: the lead shows as its ANK glyph, b stands alone
  }
  pc98::CrtCursor& k = machine_.cursor;
  switch (b) {
  case Esc:
    d.pending[0] = static_cast<char>(Esc);
    d.pending_length = 1;
    break;
  case '\r':
    MoveTo(0, k.y);
    break;
  case '\n':
    LineFeed();
    break;
  case '\b':
    MoveTo(std::max(k.x - 1, 0), k.y);
    break;
  case '\t': // spaces to the next tab stop, every eight columns
    do {
      Print(' ', 0, 1);
    } while (k.x % 8 != 0 && !wrap_owed_);
    break;
  case 0x1A: // clears the screen, as on the console of the system
    ClearScreen();
    break;
  case 0x1E: // home
    MoveTo(0, 0);
    break;
  default:
    if (b < 0x20) break; // other control bytes show nothing
    if (text::IsSjisLead(b)) {
      d.pending[0] = static_cast<char>(b);
      d.pending_length = 1;
    } else {
      Print(b, 0, 1);
    }
  }
}

// Sequences: ESC [ parameters final (parameters 20h-3Fh, final 40h-7Eh), ESC ( x and ESC ) x,
// ESC = row column, and ESC with one other byte.
void MachineConsole::Escape(std::uint8_t b) {
  pc98::DosConsoleState& d = machine_.dos_console;
  int& n = d.pending_length;
  if (n == 1) {
    if (b == '[' || b == '(' || b == ')' || b == '=') {
      d.pending[n++] = static_cast<char>(b);
    } else {
      n = 0;
      if (b < 0x20) Byte(b); // a control byte is not swallowed (a second ESC starts anew)
    }
    return;
  }
  char kind = d.pending[1];
  if (kind == '(' || kind == ')') {
    n = 0;
    return;
  }
  if (kind == '=') {
    if (n == 2) {
      d.pending[n++] = static_cast<char>(b);
    } else {
      n = 0;
    }
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    // A sequence that filled the buffer is longer than any this console knows: dropped.
    if (n < static_cast<int>(sizeof d.pending)) {
      ControlSequence(d.pending + 2, n - 2, static_cast<char>(b));
    }
    n = 0;
    return;
  }
  if (b >= 0x20 && b <= 0x3F) {
    if (n < static_cast<int>(sizeof d.pending)) d.pending[n++] = static_cast<char>(b);
    return;
  }
  // Not part of any sequence: the unfinished one is dropped and the byte stands on its own.
  n = 0;
  Byte(b);
}

void MachineConsole::ControlSequence(const char* params, int length, char final) {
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
  pc98::CrtCursor& k = machine_.cursor;
  if (private_mode) {
    if ((final != 'h' && final != 'l') || count != 1) return;
    if (values[0] == 1) SetFunctionKeyLine(final == 'l');
    if (values[0] == 5) k.visible = final == 'l';
    return;
  }
  switch (final) {
  case 'J':
    if (count == 1 && values[0] == 2) ClearScreen();
    break;
  case 'K':
    if (count == 1 && values[0] == 2 && k.y <= pc98::LastTextRow(machine_)) {
      pc98::FillCells(machine_, 0, k.y, pc98::TextColumns - 1, k.y, pc98::BlankCell,
                      machine_.dos_console.attr);
    }
    break;
  case 'H':
  case 'f':
    if (count <= 2) {
      int row = std::clamp(values[0], 1, pc98::LastTextRow(machine_) + 1);
      int column = std::clamp(values[1], 1, pc98::TextColumns);
      MoveTo(column - 1, row - 1);
    }
    break;
  default:
    break;
  }
}

void MachineConsole::Print(std::uint8_t lead, std::uint8_t trail, int length) {
  pc98::CellPair c = length == 2 ? pc98::SjisCells(lead, trail) : pc98::AnkCell(lead);
  pc98::CrtCursor& k = machine_.cursor;
  int last = pc98::LastTextRow(machine_);
  k.x = std::clamp(k.x, 0, pc98::TextColumns - 1);
  if (k.y > last) {
    pc98::ScrollUp(machine_, 0, 0, pc98::TextColumns - 1, last, machine_.dos_console.attr);
    k.y = last;
  }
  bool wrap = wrap_owed_ && k.x == wrap_x_ && k.y == wrap_y_;
  if (wrap || k.x + c.width > pc98::TextColumns) { // owed, or a double-byte one in column 80
    k.x = 0;
    LineFeed();
  }
  wrap_owed_ = false;
  std::uint8_t attr = machine_.dos_console.attr;
  pc98::PutCell(machine_, k.x, k.y, c.left, attr);
  if (c.width == 2) pc98::PutCell(machine_, k.x + 1, k.y, c.right, attr);
  k.x += c.width;
  if (k.x >= pc98::TextColumns) {
    k.x = pc98::TextColumns - 1;
    wrap_owed_ = true;
    wrap_x_ = k.x;
    wrap_y_ = k.y;
  }
}

void MachineConsole::LineFeed() {
  pc98::CrtCursor& k = machine_.cursor;
  int last = pc98::LastTextRow(machine_);
  wrap_owed_ = false;
  if (k.y < last) {
    ++k.y;
    return;
  }
  pc98::ScrollUp(machine_, 0, 0, pc98::TextColumns - 1, last, machine_.dos_console.attr);
  k.y = last;
}

void MachineConsole::ClearScreen() {
  pc98::FillCells(machine_, 0, 0, pc98::TextColumns - 1, pc98::TextRows - 1, pc98::BlankCell,
                  machine_.dos_console.attr);
  if (machine_.dos_console.fkey_line) DrawFunctionKeyRow(machine_);
  MoveTo(0, 0);
}

void MachineConsole::SetFunctionKeyLine(bool shown) {
  pc98::DosConsoleState& d = machine_.dos_console;
  pc98::CrtCursor& k = machine_.cursor;
  if (!shown) {
    d.fkey_line = false;
    ClearFunctionKeyRow(machine_);
    return;
  }
  if (!d.fkey_line && k.y == FunctionKeyRow) {
    // The labels take the cursor's row: the screen moves up so that nothing on it is hidden.
    pc98::ScrollUp(machine_, 0, 0, pc98::TextColumns - 1, FunctionKeyRow, d.attr);
    k.y = FunctionKeyRow - 1;
  }
  d.fkey_line = true;
  DrawFunctionKeyRow(machine_);
}

void MachineConsole::MoveTo(int x, int y) {
  machine_.cursor.x = x;
  machine_.cursor.y = y;
  wrap_owed_ = false;
}

void StartDosConsole(pc98::Machine& machine) {
  std::lock_guard lock(machine.Mutex());
  machine.dos_console = pc98::DosConsoleState{};
  pc98::FillCells(machine, 0, 0, pc98::TextColumns - 1, pc98::TextRows - 1, pc98::BlankCell,
                  machine.dos_console.attr);
  DrawFunctionKeyRow(machine);
  machine.cursor = pc98::CrtCursor{};
  ++machine.screen_version;
}

} // namespace dos
