// The PC-98 keyboard's keys: their make codes by name, the break bit, and one table that says
// what each key is called (in a host's script) and which characters it gives without and with
// SHIFT (the system's keyboard handler, and a terminal that sends characters rather than keys).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc98 {

namespace key {
inline constexpr std::uint8_t Esc = 0x00;
inline constexpr std::uint8_t Digit1 = 0x01; // 1 to 9 follow in order; 0 is 0Ah
inline constexpr std::uint8_t Digit0 = 0x0A;
inline constexpr std::uint8_t Minus = 0x0B;
inline constexpr std::uint8_t Caret = 0x0C;
inline constexpr std::uint8_t Yen = 0x0D;
inline constexpr std::uint8_t Backspace = 0x0E;
inline constexpr std::uint8_t Tab = 0x0F;
inline constexpr std::uint8_t Q = 0x10;
inline constexpr std::uint8_t W = 0x11;
inline constexpr std::uint8_t E = 0x12;
inline constexpr std::uint8_t R = 0x13;
inline constexpr std::uint8_t T = 0x14;
inline constexpr std::uint8_t Y = 0x15;
inline constexpr std::uint8_t U = 0x16;
inline constexpr std::uint8_t I = 0x17;
inline constexpr std::uint8_t O = 0x18;
inline constexpr std::uint8_t P = 0x19;
inline constexpr std::uint8_t At = 0x1A;
inline constexpr std::uint8_t LeftBracket = 0x1B;
inline constexpr std::uint8_t Return = 0x1C;
inline constexpr std::uint8_t A = 0x1D;
inline constexpr std::uint8_t S = 0x1E;
inline constexpr std::uint8_t D = 0x1F;
inline constexpr std::uint8_t F = 0x20;
inline constexpr std::uint8_t G = 0x21;
inline constexpr std::uint8_t H = 0x22;
inline constexpr std::uint8_t J = 0x23;
inline constexpr std::uint8_t K = 0x24;
inline constexpr std::uint8_t L = 0x25;
inline constexpr std::uint8_t Semicolon = 0x26;
inline constexpr std::uint8_t Colon = 0x27;
inline constexpr std::uint8_t RightBracket = 0x28;
inline constexpr std::uint8_t Z = 0x29;
inline constexpr std::uint8_t X = 0x2A;
inline constexpr std::uint8_t C = 0x2B;
inline constexpr std::uint8_t V = 0x2C;
inline constexpr std::uint8_t B = 0x2D;
inline constexpr std::uint8_t N = 0x2E;
inline constexpr std::uint8_t M = 0x2F;
inline constexpr std::uint8_t Comma = 0x30;
inline constexpr std::uint8_t Period = 0x31;
inline constexpr std::uint8_t Slash = 0x32;
inline constexpr std::uint8_t Underscore = 0x33;
inline constexpr std::uint8_t Space = 0x34;
inline constexpr std::uint8_t RollUp = 0x36;
inline constexpr std::uint8_t RollDown = 0x37;
inline constexpr std::uint8_t Insert = 0x38;
inline constexpr std::uint8_t Delete = 0x39;
inline constexpr std::uint8_t Up = 0x3A;
inline constexpr std::uint8_t Left = 0x3B;
inline constexpr std::uint8_t Right = 0x3C;
inline constexpr std::uint8_t Down = 0x3D;
inline constexpr std::uint8_t HomeClr = 0x3E;
inline constexpr std::uint8_t Help = 0x3F;
inline constexpr std::uint8_t KeypadMinus = 0x40;
inline constexpr std::uint8_t KeypadDivide = 0x41;
inline constexpr std::uint8_t Keypad7 = 0x42;
inline constexpr std::uint8_t Keypad8 = 0x43;
inline constexpr std::uint8_t Keypad9 = 0x44;
inline constexpr std::uint8_t KeypadMultiply = 0x45;
inline constexpr std::uint8_t Keypad4 = 0x46;
inline constexpr std::uint8_t Keypad5 = 0x47;
inline constexpr std::uint8_t Keypad6 = 0x48;
inline constexpr std::uint8_t KeypadPlus = 0x49;
inline constexpr std::uint8_t Keypad1 = 0x4A;
inline constexpr std::uint8_t Keypad2 = 0x4B;
inline constexpr std::uint8_t Keypad3 = 0x4C;
inline constexpr std::uint8_t KeypadEquals = 0x4D;
inline constexpr std::uint8_t Keypad0 = 0x4E;
inline constexpr std::uint8_t KeypadComma = 0x4F;
inline constexpr std::uint8_t KeypadPeriod = 0x50;
inline constexpr std::uint8_t Stop = 0x60;
inline constexpr std::uint8_t Copy = 0x61;
inline constexpr std::uint8_t F1 = 0x62; // F1 to F10 follow in order
inline constexpr std::uint8_t Shift = 0x70;
inline constexpr std::uint8_t Caps = 0x71;
inline constexpr std::uint8_t Kana = 0x72;
inline constexpr std::uint8_t Grph = 0x73;
inline constexpr std::uint8_t Ctrl = 0x74;

// The codes of digits and of function keys, by their number.
constexpr std::uint8_t Digit(int n) { // 0 to 9 on the main keyboard
  return n == 0 ? Digit0 : static_cast<std::uint8_t>(Digit1 + n - 1);
}
constexpr std::uint8_t Keypad(int n) { // 0 to 9 on the ten-key pad
  constexpr std::uint8_t codes[10] = {Keypad0, Keypad1, Keypad2, Keypad3, Keypad4,
                                      Keypad5, Keypad6, Keypad7, Keypad8, Keypad9};
  return codes[n];
}
constexpr std::uint8_t Function(int n) { // F1 to F10
  return static_cast<std::uint8_t>(F1 + n - 1);
}
} // namespace key

// The 8251 sends a key's code when it goes down (make) and again with this bit when it comes
// up (break).
inline constexpr std::uint8_t BreakBit = 0x80;

enum class KeyEdge : std::uint8_t { Make, Break };

constexpr std::uint8_t KeyByte(std::uint8_t code, KeyEdge edge) {
  return edge == KeyEdge::Break ? static_cast<std::uint8_t>(code | BreakBit)
                                : static_cast<std::uint8_t>(code & ~BreakBit);
}
constexpr bool IsBreak(std::uint8_t byte) {
  return (byte & BreakBit) != 0;
}
constexpr std::uint8_t MakeCode(std::uint8_t byte) {
  return static_cast<std::uint8_t>(byte & ~BreakBit);
}
// The edge of a byte as the 8251 sends it, for a host handed such bytes.
constexpr KeyEdge EdgeOf(std::uint8_t byte) {
  return IsBreak(byte) ? KeyEdge::Break : KeyEdge::Make;
}

// How long a host holds a key it taps (a script's tap, a terminal key without a release report,
// and the least a reported one is held): a tap must answer one question and open the boss
// screen without closing it again; the game looks for SHIFT again 100 ms after opening it, so
// the release must come well before that.
inline constexpr std::int64_t TapHoldMs = 50;

struct KeyInfo {
  std::uint8_t code;
  const char* name; // upper case, as a host's script writes it
  char plain;       // the character without SHIFT; 0 for none
  char shifted;     // with SHIFT
};

// Every key the table knows, by its name; nullopt for a name it does not know (exact match).
std::optional<std::uint8_t> KeyCodeByName(std::string_view name);
// The key's table entry; nullptr for a code no key has.
const KeyInfo* FindKey(std::uint8_t code);
// The character a key gives without or with SHIFT; 0 for a key that gives none.
char KeyCharacter(std::uint8_t code, bool shift);
// The main keyboard's key that gives a printable character, plain or shifted; the keypad is
// never chosen, and a digit is the main row's.
std::optional<std::uint8_t> KeyCodeForCharacter(char c);

} // namespace pc98
