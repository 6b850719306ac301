#include "host/terminal/input_decoder.h"
#include "host/terminal/terminal_keys.h"

#include <gtest/gtest.h>

namespace host::terminal {
namespace {

MappedKey Pc(std::uint8_t code) {
  return {KeyMeaning::PcKey, code};
}

struct KeyCase {
  char32_t key;
  int modifiers;
  bool strict;
  MappedKey expected;
};

TEST(TerminalKeys, MapToPc98Codes) {
  const KeyCase cases[] = {
      // Digits act as the keypad, unless strict where the terminal tells them apart.
      {'1', 0, false, Pc(0x4A)},
      {'2', 0, false, Pc(0x4B)},
      {'3', 0, false, Pc(0x4C)},
      {'4', 0, false, Pc(0x46)},
      {'5', 0, false, Pc(0x47)},
      {'0', 0, false, Pc(0x4E)},
      {'9', 0, false, Pc(0x44)},
      {'1', 0, true, Pc(0x01)},
      {'0', 0, true, Pc(0x0A)},
      {KeypadDigit0 + 1, 0, true, Pc(0x4A)},
      {KeypadDigit0 + 5, 0, false, Pc(0x47)},
      // The keypad without Num Lock is still the keypad.
      {KeypadEnd, 0, false, Pc(0x4A)},
      {KeypadBegin, 0, false, Pc(0x47)},
      {KeypadPageUp, 0, false, Pc(0x44)},
      // The keys the game reads.
      {KeyEnter, 0, false, Pc(0x1C)},
      {KeypadEnter, 0, false, Pc(0x1C)},
      {KeyEscape, 0, false, Pc(0x00)},
      {KeyTab, 0, false, Pc(0x70)},
      {KeyTab, ModShift, false, Pc(0x70)},
      {LeftShift, ModShift, false, Pc(0x70)},
      {RightShift, 0, false, Pc(0x70)},
      // The rest of the keyboard.
      {' ', 0, false, Pc(0x34)},
      {KeyBackspace, 0, false, Pc(0x0E)},
      {'q', 0, false, Pc(0x10)},
      {'A', ModShift, false, Pc(0x1D)},
      {'m', 0, false, Pc(0x2F)},
      {'@', 0, false, Pc(0x1A)},
      {'?', 0, false, Pc(0x32)},
      {KeyUp, 0, false, Pc(0x3A)},
      {KeyPageUp, 0, false, Pc(0x37)},
      {KeyEnd, 0, false, Pc(0x3F)},
      {KeyF(1), 0, false, Pc(0x62)},
      {KeyF(10), 0, false, Pc(0x6B)},
      {LeftControl, 0, false, Pc(0x74)},
      // Keys the PC-98 does not have.
      {KeyF(11), 0, false, {}},
      {U'\u00e9', 0, false, {}},
      // Host keys.
      {'c', ModCtrl, false, {KeyMeaning::Interrupt, 0}},
      {'c', ModCtrl | 128, false, {KeyMeaning::Interrupt, 0}},
      {'z', ModCtrl, false, {KeyMeaning::Suspend, 0}},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(MapTerminalKey(c.key, c.modifiers, c.strict), c.expected)
        << "key " << static_cast<unsigned>(c.key) << " modifiers " << c.modifiers
        << (c.strict ? " strict" : "");
}

} // namespace
} // namespace host::terminal
