// The host keys and the PC-98 codes they send, in both maps: the default, where the main-row
// digits act as the keypad, and the strict one, where every key sends its own code.
#include "host/window/key_map.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

using host::KeyMapKind;
using host::PcKeyCode;

struct KeyCase {
  SDL_Scancode host;
  int strict; // -1: the key sends nothing
  int default_;
};

// Written from the PC-98's code table, not from the map's own table.
constexpr KeyCase Keys[] = {
    {SDL_SCANCODE_ESCAPE, 0x00, 0x00},
    {SDL_SCANCODE_RETURN, 0x1C, 0x1C},
    {SDL_SCANCODE_KP_ENTER, 0x1C, 0x1C},
    {SDL_SCANCODE_LSHIFT, 0x70, 0x70},
    {SDL_SCANCODE_RSHIFT, 0x70, 0x70},
    {SDL_SCANCODE_LCTRL, 0x74, 0x74},
    {SDL_SCANCODE_RCTRL, 0x74, 0x74},
    {SDL_SCANCODE_TAB, 0x0F, 0x0F},
    {SDL_SCANCODE_SPACE, 0x34, 0x34},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 0x0E},
    {SDL_SCANCODE_Q, 0x10, 0x10},
    {SDL_SCANCODE_P, 0x19, 0x19},
    {SDL_SCANCODE_A, 0x1D, 0x1D},
    {SDL_SCANCODE_L, 0x25, 0x25},
    {SDL_SCANCODE_Z, 0x29, 0x29},
    {SDL_SCANCODE_M, 0x2F, 0x2F},
    // The main-row digits: their own codes on the machine, the keypad's by default.
    {SDL_SCANCODE_1, 0x01, 0x4A},
    {SDL_SCANCODE_2, 0x02, 0x4B},
    {SDL_SCANCODE_3, 0x03, 0x4C},
    {SDL_SCANCODE_4, 0x04, 0x46},
    {SDL_SCANCODE_5, 0x05, 0x47},
    {SDL_SCANCODE_6, 0x06, 0x48},
    {SDL_SCANCODE_7, 0x07, 0x42},
    {SDL_SCANCODE_8, 0x08, 0x43},
    {SDL_SCANCODE_9, 0x09, 0x44},
    {SDL_SCANCODE_0, 0x0A, 0x4E},
    {SDL_SCANCODE_F1, 0x62, 0x62},
    {SDL_SCANCODE_F10, 0x6B, 0x6B},
    {SDL_SCANCODE_UP, 0x3A, 0x3A},
    {SDL_SCANCODE_LEFT, 0x3B, 0x3B},
    {SDL_SCANCODE_RIGHT, 0x3C, 0x3C},
    {SDL_SCANCODE_DOWN, 0x3D, 0x3D},
    // Every keypad key.
    {SDL_SCANCODE_KP_0, 0x4E, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4A, 0x4A},
    {SDL_SCANCODE_KP_2, 0x4B, 0x4B},
    {SDL_SCANCODE_KP_3, 0x4C, 0x4C},
    {SDL_SCANCODE_KP_4, 0x46, 0x46},
    {SDL_SCANCODE_KP_5, 0x47, 0x47},
    {SDL_SCANCODE_KP_6, 0x48, 0x48},
    {SDL_SCANCODE_KP_7, 0x42, 0x42},
    {SDL_SCANCODE_KP_8, 0x43, 0x43},
    {SDL_SCANCODE_KP_9, 0x44, 0x44},
    {SDL_SCANCODE_KP_MINUS, 0x40, 0x40},
    {SDL_SCANCODE_KP_DIVIDE, 0x41, 0x41},
    {SDL_SCANCODE_KP_MULTIPLY, 0x45, 0x45},
    {SDL_SCANCODE_KP_PLUS, 0x49, 0x49},
    {SDL_SCANCODE_KP_EQUALS, 0x4D, 0x4D},
    {SDL_SCANCODE_KP_COMMA, 0x4F, 0x4F},
    {SDL_SCANCODE_KP_PERIOD, 0x50, 0x50},
    // Keys the PC-98 does not have; the window keeps F11, F12 and Alt+Enter for itself.
    {SDL_SCANCODE_F11, -1, -1},
    {SDL_SCANCODE_F12, -1, -1},
    {SDL_SCANCODE_LALT, -1, -1},
    {SDL_SCANCODE_LGUI, -1, -1},
    {SDL_SCANCODE_NUMLOCKCLEAR, -1, -1},
    {SDL_SCANCODE_UNKNOWN, -1, -1},
};

int Code(SDL_Scancode key, KeyMapKind kind) {
  std::optional<std::uint8_t> code = PcKeyCode(key, kind);
  return code ? *code : -1;
}

TEST(KeyMapTest, HostKeysSendTheirPc98Codes) {
  for (const KeyCase& k : Keys) {
    SCOPED_TRACE(SDL_GetScancodeName(k.host));
    EXPECT_EQ(Code(k.host, KeyMapKind::Strict), k.strict) << "strict";
    EXPECT_EQ(Code(k.host, KeyMapKind::DigitsAsKeypad), k.default_) << "default";
  }
}

// No key of either map sends a break code or a code outside the keyboard's range as its make.
TEST(KeyMapTest, EveryMappedKeySendsAMakeCode) {
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    for (KeyMapKind kind : {KeyMapKind::Strict, KeyMapKind::DigitsAsKeypad}) {
      int code = Code(static_cast<SDL_Scancode>(sc), kind);
      if (code >= 0) {
        EXPECT_LT(code, 0x80) << "scancode " << sc;
      }
    }
  }
}

} // namespace
