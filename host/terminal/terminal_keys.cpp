/*
 * Turns one decoded terminal key into a PC-98 key code or a request to the host. The tests run in
 * a fixed order and the first that matches decides: Ctrl requests, digits, function keys, the
 * table of named keys, then ASCII characters. A key that none of them knows comes back as
 * KeyMeaning::None.
 */
#include "host/terminal/terminal_keys.h"

#include "host/terminal/input_decoder.h"
#include "pc98/key_table.h"

namespace host::terminal {
namespace {

namespace key = pc98::key;

struct NamedKey {
  char32_t key;
  std::uint8_t code;
};

constexpr NamedKey Named[] = {
    {KeyEscape, key::Esc},
    {KeyEnter, key::Return},
    {KeypadEnter, key::Return},
    {KeyTab, key::Shift},
    {LeftShift, key::Shift},
    {RightShift, key::Shift},
    {LeftControl, key::Ctrl},
    {RightControl, key::Ctrl},
    {LeftAlt, key::Grph},
    {RightAlt, key::Grph},
    {KeyBackspace, key::Backspace},
    {U' ', key::Space},
    {KeyInsert, key::Insert},
    {KeyDelete, key::Delete},
    {KeyUp, key::Up},
    {KeyLeft, key::Left},
    {KeyRight, key::Right},
    {KeyDown, key::Down},
    {KeyHome, key::HomeClr},
    {KeyEnd, key::Help},
    {KeyPageDown, key::RollUp},
    {KeyPageUp, key::RollDown},
    {KeypadSubtract, key::KeypadMinus},
    {KeypadDivide, key::KeypadDivide},
    {KeypadMultiply, key::KeypadMultiply},
    {KeypadAdd, key::KeypadPlus},
    {KeypadEqual, key::KeypadEquals},
    {KeypadSeparator, key::KeypadComma},
    {KeypadDecimal, key::KeypadPeriod},
    // The keypad without Num Lock is still the keypad.
    {KeypadInsert, key::Keypad0},
    {KeypadEnd, key::Keypad1},
    {KeypadDown, key::Keypad2},
    {KeypadPageDown, key::Keypad3},
    {KeypadLeft, key::Keypad4},
    {KeypadBegin, key::Keypad5},
    {KeyBegin, key::Keypad5},
    {KeypadRight, key::Keypad6},
    {KeypadHome, key::Keypad7},
    {KeypadUp, key::Keypad8},
    {KeypadPageUp, key::Keypad9},
    {KeypadDelete, key::KeypadPeriod},
};

MappedKey Pc(std::uint8_t code) {
  return {KeyMeaning::PcKey, code};
}

} // namespace

MappedKey MapTerminalKey(char32_t key, int modifiers, bool strict_digits) {
  // This must come before the character lookup, or Ctrl+C would type a C. Other Ctrl combinations
  // fall through and map as if Ctrl were not held.
  if (modifiers & ModCtrl) {
    if (key == U'c' || key == U'C') return {KeyMeaning::Interrupt, 0};
    if (key == U'z' || key == U'Z') return {KeyMeaning::Suspend, 0};
  }
  // For '7', n is 7 and the result is Digit(7) when strict, otherwise Keypad(7).
  if (key >= U'0' && key <= U'9') {
    int n = static_cast<int>(key - U'0');
    return Pc(strict_digits ? pc98::key::Digit(n) : pc98::key::Keypad(n));
  }
  if (key >= KeypadDigit0 && key <= KeypadDigit0 + 9)
    return Pc(pc98::key::Keypad(static_cast<int>(key - KeypadDigit0)));
  // The offset counts from zero, so F3 gives 2 + 1 = 3.
  if (key >= KeyF(1) && key <= KeyF(10))
    return Pc(pc98::key::Function(static_cast<int>(key - KeyF(1)) + 1));
  for (const NamedKey& n : Named)
    if (n.key == key) return Pc(n.code);
  // Letters and the marks, by the main keyboard's key that carries them plain or shifted.
  if (key < 0x80) {
    // The bound above keeps the cast from losing bits: U+0141 cut to eight bits would be 0x41, an
    // A.
    if (std::optional<std::uint8_t> code = pc98::KeyCodeForCharacter(static_cast<char>(key)))
      return Pc(*code);
  }
  return {};
}

} // namespace host::terminal
