// The game's standard output and console keys on the machine: the DOS console. It writes at
// the CRT cursor it shares with the console library, always in its own attribute, and reads
// the console's escape sequences: ESC[>1h / ESC[>1l (function-key line hidden / shown),
// ESC[>5h / ESC[>5l (cursor hidden / shown), ESC[2J, ESC[2K and ESC[row;colH (or f). Any other
// sequence is swallowed without a trace. A sequence or a Shift-JIS character split over two
// writes is completed by the second; the part still open lives in the machine's DOS console
// state.
#pragma once

#include "dos/console.h"
#include "pc98/machine.h"

#include <cstdint>

namespace dos {

class MachineConsole : public Console {
public:
  explicit MachineConsole(pc98::Machine& machine) : machine_(machine) {}

  void Write(const char* bytes, int count) override;
  void Clear() override; // as ESC[2J
  int GetKey() override; // waits for the system's key buffer; 0 for a key without a character

private:
  void Byte(std::uint8_t b);
  void Escape(std::uint8_t b);
  void ControlSequence(const char* params, int length, char final);
  void Print(std::uint8_t lead, std::uint8_t trail, int length);
  void LineFeed();
  void ClearScreen();
  void SetFunctionKeyLine(bool shown);
  void MoveTo(int x, int y);

  pc98::Machine& machine_;
  // A character in the last column leaves the cursor there; the next one wraps first. The
  // wrap is owed only while the cursor has not moved since.
  bool wrap_owed_ = false;
  int wrap_x_ = 0, wrap_y_ = 0;
};

// The state MS-DOS leaves its console in when a program starts: screen cleared in the
// console's attribute, cursor home and shown, function-key line drawn. Takes the lock itself.
void StartDosConsole(pc98::Machine& machine);

} // namespace dos
