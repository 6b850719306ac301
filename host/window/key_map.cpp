#include "host/window/key_map.h"

#include <array>

namespace host {
namespace {

struct KeyMapping {
  SDL_Scancode host;
  std::uint8_t strict;        // the key's own PC-98 code
  std::uint8_t digits_keypad; // the default map: the main-row digits send the keypad's codes
};

constexpr KeyMapping Same(SDL_Scancode host, std::uint8_t code) {
  return {host, code, code};
}

// Codes as the PC-98 keyboard sends them; the main block by position on a JIS keyboard, which
// puts the US keyboard's punctuation where the PC-98 has its own.
constexpr std::array Table{
    Same(SDL_SCANCODE_ESCAPE, 0x00),
    KeyMapping{SDL_SCANCODE_1, 0x01, 0x4A},
    KeyMapping{SDL_SCANCODE_2, 0x02, 0x4B},
    KeyMapping{SDL_SCANCODE_3, 0x03, 0x4C},
    KeyMapping{SDL_SCANCODE_4, 0x04, 0x46},
    KeyMapping{SDL_SCANCODE_5, 0x05, 0x47},
    KeyMapping{SDL_SCANCODE_6, 0x06, 0x48},
    KeyMapping{SDL_SCANCODE_7, 0x07, 0x42},
    KeyMapping{SDL_SCANCODE_8, 0x08, 0x43},
    KeyMapping{SDL_SCANCODE_9, 0x09, 0x44},
    KeyMapping{SDL_SCANCODE_0, 0x0A, 0x4E},
    Same(SDL_SCANCODE_MINUS, 0x0B),
    Same(SDL_SCANCODE_EQUALS, 0x0C),         // ^
    Same(SDL_SCANCODE_INTERNATIONAL3, 0x0D), // yen
    Same(SDL_SCANCODE_BACKSPACE, 0x0E),
    Same(SDL_SCANCODE_TAB, 0x0F),
    Same(SDL_SCANCODE_Q, 0x10),
    Same(SDL_SCANCODE_W, 0x11),
    Same(SDL_SCANCODE_E, 0x12),
    Same(SDL_SCANCODE_R, 0x13),
    Same(SDL_SCANCODE_T, 0x14),
    Same(SDL_SCANCODE_Y, 0x15),
    Same(SDL_SCANCODE_U, 0x16),
    Same(SDL_SCANCODE_I, 0x17),
    Same(SDL_SCANCODE_O, 0x18),
    Same(SDL_SCANCODE_P, 0x19),
    Same(SDL_SCANCODE_LEFTBRACKET, 0x1A),  // @
    Same(SDL_SCANCODE_RIGHTBRACKET, 0x1B), // [
    Same(SDL_SCANCODE_RETURN, 0x1C),
    Same(SDL_SCANCODE_KP_ENTER, 0x1C), // the PC-98's keypad has no Enter of its own
    Same(SDL_SCANCODE_A, 0x1D),
    Same(SDL_SCANCODE_S, 0x1E),
    Same(SDL_SCANCODE_D, 0x1F),
    Same(SDL_SCANCODE_F, 0x20),
    Same(SDL_SCANCODE_G, 0x21),
    Same(SDL_SCANCODE_H, 0x22),
    Same(SDL_SCANCODE_J, 0x23),
    Same(SDL_SCANCODE_K, 0x24),
    Same(SDL_SCANCODE_L, 0x25),
    Same(SDL_SCANCODE_SEMICOLON, 0x26),
    Same(SDL_SCANCODE_APOSTROPHE, 0x27), // :
    Same(SDL_SCANCODE_BACKSLASH, 0x28),  // ]
    Same(SDL_SCANCODE_NONUSHASH, 0x28),  // ] where a JIS keyboard reports it so
    Same(SDL_SCANCODE_Z, 0x29),
    Same(SDL_SCANCODE_X, 0x2A),
    Same(SDL_SCANCODE_C, 0x2B),
    Same(SDL_SCANCODE_V, 0x2C),
    Same(SDL_SCANCODE_B, 0x2D),
    Same(SDL_SCANCODE_N, 0x2E),
    Same(SDL_SCANCODE_M, 0x2F),
    Same(SDL_SCANCODE_COMMA, 0x30),
    Same(SDL_SCANCODE_PERIOD, 0x31),
    Same(SDL_SCANCODE_SLASH, 0x32),
    Same(SDL_SCANCODE_INTERNATIONAL1, 0x33), // _ (ro)
    Same(SDL_SCANCODE_SPACE, 0x34),
    Same(SDL_SCANCODE_PAGEDOWN, 0x36), // ROLL UP
    Same(SDL_SCANCODE_PAGEUP, 0x37),   // ROLL DOWN
    Same(SDL_SCANCODE_INSERT, 0x38),
    Same(SDL_SCANCODE_DELETE, 0x39),
    Same(SDL_SCANCODE_UP, 0x3A),
    Same(SDL_SCANCODE_LEFT, 0x3B),
    Same(SDL_SCANCODE_RIGHT, 0x3C),
    Same(SDL_SCANCODE_DOWN, 0x3D),
    Same(SDL_SCANCODE_HOME, 0x3E), // HOME/CLR
    Same(SDL_SCANCODE_END, 0x3F),  // HELP
    Same(SDL_SCANCODE_KP_MINUS, 0x40),
    Same(SDL_SCANCODE_KP_DIVIDE, 0x41),
    Same(SDL_SCANCODE_KP_7, 0x42),
    Same(SDL_SCANCODE_KP_8, 0x43),
    Same(SDL_SCANCODE_KP_9, 0x44),
    Same(SDL_SCANCODE_KP_MULTIPLY, 0x45),
    Same(SDL_SCANCODE_KP_4, 0x46),
    Same(SDL_SCANCODE_KP_5, 0x47),
    Same(SDL_SCANCODE_KP_6, 0x48),
    Same(SDL_SCANCODE_KP_PLUS, 0x49),
    Same(SDL_SCANCODE_KP_1, 0x4A),
    Same(SDL_SCANCODE_KP_2, 0x4B),
    Same(SDL_SCANCODE_KP_3, 0x4C),
    Same(SDL_SCANCODE_KP_EQUALS, 0x4D),
    Same(SDL_SCANCODE_KP_0, 0x4E),
    Same(SDL_SCANCODE_KP_COMMA, 0x4F),
    Same(SDL_SCANCODE_KP_PERIOD, 0x50),
    Same(SDL_SCANCODE_PAUSE, 0x60),       // STOP
    Same(SDL_SCANCODE_PRINTSCREEN, 0x61), // COPY
    Same(SDL_SCANCODE_F1, 0x62),
    Same(SDL_SCANCODE_F2, 0x63),
    Same(SDL_SCANCODE_F3, 0x64),
    Same(SDL_SCANCODE_F4, 0x65),
    Same(SDL_SCANCODE_F5, 0x66),
    Same(SDL_SCANCODE_F6, 0x67),
    Same(SDL_SCANCODE_F7, 0x68),
    Same(SDL_SCANCODE_F8, 0x69),
    Same(SDL_SCANCODE_F9, 0x6A),
    Same(SDL_SCANCODE_F10, 0x6B),
    Same(SDL_SCANCODE_LSHIFT, 0x70), // the PC-98 has one SHIFT code for both keys
    Same(SDL_SCANCODE_RSHIFT, 0x70),
    Same(SDL_SCANCODE_LCTRL, 0x74),
    Same(SDL_SCANCODE_RCTRL, 0x74),
};

} // namespace

std::optional<std::uint8_t> PcKeyCode(SDL_Scancode scancode, KeyMapKind kind) {
  for (const KeyMapping& m : Table) {
    if (m.host == scancode) return kind == KeyMapKind::Strict ? m.strict : m.digits_keypad;
  }
  return std::nullopt;
}

} // namespace host
