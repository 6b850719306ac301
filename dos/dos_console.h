// The game's standard output and console keys on the machine: the DOS console. It writes at
// the CRT cursor it shares with the console library, always in its own attribute, and reads
// the console's escape sequences: ESC[>1h / ESC[>1l (function-key line hidden / shown),
// ESC[>5h / ESC[>5l (cursor hidden / shown), ESC[2J, ESC[2K and ESC[row;colH (or f). Any other
// sequence is swallowed without a trace. A sequence or a Shift-JIS character split over two
// writes is completed by the second; the part still open is kept here. While the
// function-key line is shown the console reserves the bottom row of the machine's text screen,
// so the console library leaves it alone too.
#pragma once

#include "dos/console.h"
#include "pc98/machine.h"
#include "pc98/machine_state.h"

#include <cstdint>

namespace pc98 {
class MachineAccess;
}

namespace dos {

class MachineConsole : public Console {
public:
  explicit MachineConsole(pc98::Machine& machine) : machine_(machine) {}

  // The state MS-DOS leaves its console in when a program starts: screen cleared in the
  // console's attribute, cursor home and shown, function-key line drawn.
  void Start();

  void Write(const char* bytes, int count) override;
  void Clear() override; // as ESC[2J
  int GetKey() override; // waits for the system's key buffer; 0 for a key without a character

  bool FunctionKeyLine() const { return fkey_line_; }
  bool MidSequence() const { return pending_length_ > 0; } // an escape or a lead byte is open

private:
  void Byte(pc98::MachineAccess& m, std::uint8_t b);
  void Escape(pc98::MachineAccess& m, std::uint8_t b);
  void ControlSequence(pc98::MachineAccess& m, const char* params, int length, char final);
  void Print(pc98::MachineAccess& m, std::uint8_t lead, std::uint8_t trail, int length);
  void LineFeed(pc98::MachineAccess& m);
  void ClearScreen(pc98::MachineAccess& m);
  void SetFunctionKeyLine(pc98::MachineAccess& m, bool shown);
  void MoveTo(pc98::MachineAccess& m, int x, int y);

  pc98::Machine& machine_;
  // A character in the last column leaves the cursor there; the next one wraps first. The
  // wrap is owed only while the cursor has not moved since.
  bool wrap_owed_ = false;
  int wrap_x_ = 0, wrap_y_ = 0;
  bool fkey_line_ = true; // MS-DOS starts with it shown
  std::uint8_t attr_ = pc98::DefaultTextAttr;
  char pending_[32] = {}; // an escape sequence or a Shift-JIS lead byte not yet complete
  int pending_length_ = 0;
};

} // namespace dos
