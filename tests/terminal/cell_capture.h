// What a real terminal shows, cell by cell, read back from its own dumps, and the comparison
// with what the machine holds.
//   tmux: capture-pane's text, each character once, its width as the terminal counts it;
//   xterm: print-immediate's text, U+FFFF in the right half of each wide character;
//   GNU screen: hardcopy, one byte a cell (the low byte of the character; FFh in the right
//   half of a wide one; a character with a combining mark as an index of screen's own).
#pragma once

#include "pc98/machine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_terminal {

struct CapturedCell {
  char32_t cp = U' ';
  char32_t mark = 0;
  bool right_half = false;
};

struct CapturedScreen {
  std::vector<std::vector<CapturedCell>> rows; // each as wide as the terminal
  bool low_bytes = false;                      // only each character's low byte is known
};

CapturedScreen FromText(const std::string& text, int columns, int ambiguous);
CapturedScreen FromXtermPrint(const std::string& text, int columns);
CapturedScreen FromScreenHardcopy(const std::string& bytes, int columns);

// What the machine holds in one of its cells: the character that starts there and the cells
// it covers (0 for the right half of a full-width one).
struct MachineCell {
  char32_t cp = U' ';
  int width = 1;
};
using MachineScreen = std::vector<std::vector<MachineCell>>; // 25 rows of 80

MachineScreen FromTextMemory(const std::uint16_t chars[pc98::TextCells]);
// From the headless text dump of a screen of full-width text, ASCII and half-width kana.
MachineScreen FromTextDump(const std::string& dump);

// Compares every cell: each character where the machine has it, in its terminal form for a
// terminal whose ambiguous characters take `ambiguous` columns, and nothing out of place. A cell
// the machine leaves empty may show the picture. Empty when all agree, else the first
// differences.
std::string Differences(const MachineScreen& machine, const CapturedScreen& shown, int ambiguous,
                        int top = 0, int left = 0);

} // namespace testing_terminal
