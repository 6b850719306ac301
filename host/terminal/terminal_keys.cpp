#include "host/terminal/terminal_keys.h"

#include "host/terminal/input_decoder.h"

namespace host::terminal {
namespace {

constexpr std::uint8_t CodeEsc = 0x00, CodeBackspace = 0x0E, CodeReturn = 0x1C, CodeSpace = 0x34,
                       CodeShift = 0x70, CodeGraph = 0x73, CodeCtrl = 0x74;

// Ten-key codes of 0 to 9.
constexpr std::uint8_t KeypadCodes[10] = {0x4E, 0x4A, 0x4B, 0x4C, 0x46,
                                          0x47, 0x48, 0x42, 0x43, 0x44};
// Main-row codes of 0 to 9.
constexpr std::uint8_t MainRowCodes[10] = {0x0A, 0x01, 0x02, 0x03, 0x04,
                                           0x05, 0x06, 0x07, 0x08, 0x09};

// Letters by their keys: Q to P from 10h, A to L from 1Dh, Z to M from 29h.
std::uint8_t LetterCode(char32_t c) {
  constexpr const char* Rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr std::uint8_t First[3] = {0x10, 0x1D, 0x29};
  for (int row = 0; row < 3; ++row)
    for (int i = 0; Rows[row][i]; ++i)
      if (static_cast<char32_t>(Rows[row][i]) == c)
        return static_cast<std::uint8_t>(First[row] + i);
  return 0xFF;
}

struct MarkKey {
  char mark;
  std::uint8_t code;
};

// The marks on the PC-98's keys, both the plain and the shifted one of each key.
constexpr MarkKey Marks[] = {
    {'!', 0x01}, {'"', 0x02}, {'#', 0x03}, {'$', 0x04}, {'%', 0x05}, {'&', 0x06}, {'\'', 0x07},
    {'(', 0x08}, {')', 0x09}, {'-', 0x0B}, {'=', 0x0B}, {'^', 0x0C}, {'`', 0x0C}, {'\\', 0x0D},
    {'|', 0x0D}, {'@', 0x1A}, {'~', 0x1A}, {'[', 0x1B}, {'{', 0x1B}, {';', 0x26}, {'+', 0x26},
    {':', 0x27}, {'*', 0x27}, {']', 0x28}, {'}', 0x28}, {',', 0x30}, {'<', 0x30}, {'.', 0x31},
    {'>', 0x31}, {'/', 0x32}, {'?', 0x32}, {'_', 0x33},
};

struct NamedKey {
  char32_t key;
  std::uint8_t code;
};

constexpr NamedKey Named[] = {
    {KeyEscape, CodeEsc},
    {KeyEnter, CodeReturn},
    {KeypadEnter, CodeReturn},
    {KeyTab, CodeShift},
    {LeftShift, CodeShift},
    {RightShift, CodeShift},
    {LeftControl, CodeCtrl},
    {RightControl, CodeCtrl},
    {LeftAlt, CodeGraph},
    {RightAlt, CodeGraph},
    {KeyBackspace, CodeBackspace},
    {U' ', CodeSpace},
    {KeyInsert, 0x38},
    {KeyDelete, 0x39},
    {KeyUp, 0x3A},
    {KeyLeft, 0x3B},
    {KeyRight, 0x3C},
    {KeyDown, 0x3D},
    {KeyHome, 0x3E},
    {KeyEnd, 0x3F},
    {KeyPageDown, 0x36},
    {KeyPageUp, 0x37},
    {KeypadSubtract, 0x40},
    {KeypadDivide, 0x41},
    {KeypadMultiply, 0x45},
    {KeypadAdd, 0x49},
    {KeypadEqual, 0x4D},
    {KeypadSeparator, 0x4F},
    {KeypadDecimal, 0x50},
    // The keypad without Num Lock is still the keypad.
    {KeypadInsert, 0x4E},
    {KeypadEnd, 0x4A},
    {KeypadDown, 0x4B},
    {KeypadPageDown, 0x4C},
    {KeypadLeft, 0x46},
    {KeypadBegin, 0x47},
    {KeyBegin, 0x47},
    {KeypadRight, 0x48},
    {KeypadHome, 0x42},
    {KeypadUp, 0x43},
    {KeypadPageUp, 0x44},
    {KeypadDelete, 0x50},
};

MappedKey Pc(std::uint8_t code) {
  return {KeyMeaning::PcKey, code};
}

} // namespace

MappedKey MapTerminalKey(char32_t key, int modifiers, bool strict_digits) {
  if (modifiers & ModCtrl) {
    if (key == U'c' || key == U'C') return {KeyMeaning::Interrupt, 0};
    if (key == U'z' || key == U'Z') return {KeyMeaning::Suspend, 0};
  }
  if (key >= U'0' && key <= U'9')
    return Pc((strict_digits ? MainRowCodes : KeypadCodes)[key - U'0']);
  if (key >= KeypadDigit0 && key <= KeypadDigit0 + 9) return Pc(KeypadCodes[key - KeypadDigit0]);
  if (key >= KeyF(1) && key <= KeyF(10))
    return Pc(static_cast<std::uint8_t>(0x62 + (key - KeyF(1))));
  for (const NamedKey& n : Named)
    if (n.key == key) return Pc(n.code);
  char32_t lower = key >= U'A' && key <= U'Z' ? key - U'A' + U'a' : key;
  if (std::uint8_t code = LetterCode(lower); code != 0xFF) return Pc(code);
  for (const MarkKey& m : Marks)
    if (static_cast<char32_t>(m.mark) == key) return Pc(m.code);
  return {};
}

} // namespace host::terminal
