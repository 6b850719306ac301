// Keys from the terminal to PC-98 key codes. A terminal sends characters, not key positions, so
// the table goes by what the PC-98 key is labelled with:
// - the digits act as the keypad (a terminal cannot tell the two apart), unless the keyboard
//   protocol reports the keypad on its own and PC98_KEYMAP=strict asks for the PC-98's own
//   codes of the main row;
// - Enter (and keypad Enter) is RETURN; Esc is ESC; Tab stands for SHIFT, which a terminal does
//   not report alone; where the keyboard protocol reports the Shift keys they are SHIFT too;
// - Backspace, Space, letters, the marks as the PC-98's keys carry them, the cursor keys,
//   Insert, Delete, Home (HOME/CLR), End (HELP), Page Up (ROLL DOWN), Page Down (ROLL UP) and
//   F1 to F10 to their keys; every keypad key, with Num Lock or without, to its ten-key code.
// Ctrl+C ends the program and Ctrl+Z suspends it: the PC-98's CTRL combinations are not needed
// by any program on this machine.
#pragma once

#include <cstdint>

namespace host::terminal {

enum class KeyMeaning : std::uint8_t { None, PcKey, Interrupt, Suspend };

struct MappedKey {
  KeyMeaning meaning = KeyMeaning::None;
  std::uint8_t code = 0; // the make code, for PcKey
  bool operator==(const MappedKey&) const = default;
};

// `key` and `modifiers` as the input decoder reports them. `strict_digits`: the main-row digits
// send their own codes (only where the terminal reports the keypad apart).
MappedKey MapTerminalKey(char32_t key, int modifiers, bool strict_digits);

} // namespace host::terminal
