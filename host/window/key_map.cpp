/*
 * Finds the PC-98 code for an SDL scancode in a constant table that gives each host key two codes,
 * one per map. The two differ only in the main-row digits. Some host keys share a code, such as
 * both Ctrl keys, so the code alone does not tell which key was pressed; HeldKeys keeps the host
 * key's number beside the code and can tell them apart.
 */
#include "host/window/key_map.h"

#include "pc98/key_table.h"

#include <array>

namespace host {
namespace {

namespace key = pc98::key;

// One host key and its two codes, given by position: scancode, strict code, default code. Both
// codes are std::uint8_t, so a swapped pair in a digit row compiles and shows only as the two maps
// trading places on that key.
struct KeyMapping {
  // Identifies the row. A scancode must appear once, since the lookup stops at the first match and
  // would never reach a second row for it. Several scancodes may give the same code, as BACKSLASH
  // and NONUSHASH both do with key::RightBracket.
  SDL_Scancode host;
  std::uint8_t strict;        // the key's own PC-98 code
  std::uint8_t digits_keypad; // the default map: the main-row digits send the keypad's codes
};

// Row for a key that sends one code under both maps, which is every key outside the main-row
// digits. Filling both fields means the lookup needs no special case for keys without an
// alternative.
constexpr KeyMapping Same(SDL_Scancode host, std::uint8_t code) {
  return {host, code, code};
}

// The PC-98's keys by the host key at their place; the main block by position on a JIS
// keyboard, which puts the US keyboard's punctuation where the PC-98 has its own.
constexpr std::array Table{
    Same(SDL_SCANCODE_ESCAPE, key::Esc),
    KeyMapping{SDL_SCANCODE_1, key::Digit(1), key::Keypad1},
    KeyMapping{SDL_SCANCODE_2, key::Digit(2), key::Keypad2},
    KeyMapping{SDL_SCANCODE_3, key::Digit(3), key::Keypad3},
    KeyMapping{SDL_SCANCODE_4, key::Digit(4), key::Keypad4},
    KeyMapping{SDL_SCANCODE_5, key::Digit(5), key::Keypad5},
    KeyMapping{SDL_SCANCODE_6, key::Digit(6), key::Keypad6},
    KeyMapping{SDL_SCANCODE_7, key::Digit(7), key::Keypad7},
    KeyMapping{SDL_SCANCODE_8, key::Digit(8), key::Keypad8},
    KeyMapping{SDL_SCANCODE_9, key::Digit(9), key::Keypad9},
    KeyMapping{SDL_SCANCODE_0, key::Digit0, key::Keypad0},
    Same(SDL_SCANCODE_MINUS, key::Minus),
    Same(SDL_SCANCODE_EQUALS, key::Caret),       // ^
    Same(SDL_SCANCODE_INTERNATIONAL3, key::Yen), // yen
    Same(SDL_SCANCODE_BACKSPACE, key::Backspace),
    Same(SDL_SCANCODE_TAB, key::Tab),
    Same(SDL_SCANCODE_Q, key::Q),
    Same(SDL_SCANCODE_W, key::W),
    Same(SDL_SCANCODE_E, key::E),
    Same(SDL_SCANCODE_R, key::R),
    Same(SDL_SCANCODE_T, key::T),
    Same(SDL_SCANCODE_Y, key::Y),
    Same(SDL_SCANCODE_U, key::U),
    Same(SDL_SCANCODE_I, key::I),
    Same(SDL_SCANCODE_O, key::O),
    Same(SDL_SCANCODE_P, key::P),
    Same(SDL_SCANCODE_LEFTBRACKET, key::At),           // @
    Same(SDL_SCANCODE_RIGHTBRACKET, key::LeftBracket), // [
    Same(SDL_SCANCODE_RETURN, key::Return),
    Same(SDL_SCANCODE_KP_ENTER, key::Return), // the PC-98's keypad has no Enter of its own
    Same(SDL_SCANCODE_A, key::A),
    Same(SDL_SCANCODE_S, key::S),
    Same(SDL_SCANCODE_D, key::D),
    Same(SDL_SCANCODE_F, key::F),
    Same(SDL_SCANCODE_G, key::G),
    Same(SDL_SCANCODE_H, key::H),
    Same(SDL_SCANCODE_J, key::J),
    Same(SDL_SCANCODE_K, key::K),
    Same(SDL_SCANCODE_L, key::L),
    Same(SDL_SCANCODE_SEMICOLON, key::Semicolon),
    Same(SDL_SCANCODE_APOSTROPHE, key::Colon),       // :
    Same(SDL_SCANCODE_BACKSLASH, key::RightBracket), // ]
    Same(SDL_SCANCODE_NONUSHASH, key::RightBracket), // ] where a JIS keyboard reports it so
    Same(SDL_SCANCODE_Z, key::Z),
    Same(SDL_SCANCODE_X, key::X),
    Same(SDL_SCANCODE_C, key::C),
    Same(SDL_SCANCODE_V, key::V),
    Same(SDL_SCANCODE_B, key::B),
    Same(SDL_SCANCODE_N, key::N),
    Same(SDL_SCANCODE_M, key::M),
    Same(SDL_SCANCODE_COMMA, key::Comma),
    Same(SDL_SCANCODE_PERIOD, key::Period),
    Same(SDL_SCANCODE_SLASH, key::Slash),
    Same(SDL_SCANCODE_INTERNATIONAL1, key::Underscore), // _ (ro)
    Same(SDL_SCANCODE_SPACE, key::Space),
    Same(SDL_SCANCODE_PAGEDOWN, key::RollUp), // ROLL UP
    Same(SDL_SCANCODE_PAGEUP, key::RollDown), // ROLL DOWN
    Same(SDL_SCANCODE_INSERT, key::Insert),
    Same(SDL_SCANCODE_DELETE, key::Delete),
    Same(SDL_SCANCODE_UP, key::Up),
    Same(SDL_SCANCODE_LEFT, key::Left),
    Same(SDL_SCANCODE_RIGHT, key::Right),
    Same(SDL_SCANCODE_DOWN, key::Down),
    Same(SDL_SCANCODE_HOME, key::HomeClr), // HOME/CLR
    Same(SDL_SCANCODE_END, key::Help),     // HELP
    Same(SDL_SCANCODE_KP_MINUS, key::KeypadMinus),
    Same(SDL_SCANCODE_KP_DIVIDE, key::KeypadDivide),
    Same(SDL_SCANCODE_KP_7, key::Keypad7),
    Same(SDL_SCANCODE_KP_8, key::Keypad8),
    Same(SDL_SCANCODE_KP_9, key::Keypad9),
    Same(SDL_SCANCODE_KP_MULTIPLY, key::KeypadMultiply),
    Same(SDL_SCANCODE_KP_4, key::Keypad4),
    Same(SDL_SCANCODE_KP_5, key::Keypad5),
    Same(SDL_SCANCODE_KP_6, key::Keypad6),
    Same(SDL_SCANCODE_KP_PLUS, key::KeypadPlus),
    Same(SDL_SCANCODE_KP_1, key::Keypad1),
    Same(SDL_SCANCODE_KP_2, key::Keypad2),
    Same(SDL_SCANCODE_KP_3, key::Keypad3),
    Same(SDL_SCANCODE_KP_EQUALS, key::KeypadEquals),
    Same(SDL_SCANCODE_KP_0, key::Keypad0),
    Same(SDL_SCANCODE_KP_COMMA, key::KeypadComma),
    Same(SDL_SCANCODE_KP_PERIOD, key::KeypadPeriod),
    Same(SDL_SCANCODE_PAUSE, key::Stop),       // STOP
    Same(SDL_SCANCODE_PRINTSCREEN, key::Copy), // COPY
    Same(SDL_SCANCODE_F1, key::Function(1)),
    Same(SDL_SCANCODE_F2, key::Function(2)),
    Same(SDL_SCANCODE_F3, key::Function(3)),
    Same(SDL_SCANCODE_F4, key::Function(4)),
    Same(SDL_SCANCODE_F5, key::Function(5)),
    Same(SDL_SCANCODE_F6, key::Function(6)),
    Same(SDL_SCANCODE_F7, key::Function(7)),
    Same(SDL_SCANCODE_F8, key::Function(8)),
    Same(SDL_SCANCODE_F9, key::Function(9)),
    Same(SDL_SCANCODE_F10, key::Function(10)),
    Same(SDL_SCANCODE_LSHIFT, key::Shift), // the PC-98 has one SHIFT code for both keys
    Same(SDL_SCANCODE_RSHIFT, key::Shift),
    Same(SDL_SCANCODE_LCTRL, key::Ctrl),
    Same(SDL_SCANCODE_RCTRL, key::Ctrl),
};

} // namespace

// For SDL_SCANCODE_0, Strict gives key::Digit0 and any other kind gives key::Keypad0, the code
// SDL_SCANCODE_KP_0 also has. If the kind changes while a digit is down, asking again at its
// release gives a different code from the one at its press; HeldKeys::Release avoids this by
// handing back the code recorded at the press.
std::optional<std::uint8_t> PcKeyCode(SDL_Scancode scancode, KeyMapKind kind) {
  for (const KeyMapping& m : Table) {
    if (m.host == scancode) return kind == KeyMapKind::Strict ? m.strict : m.digits_keypad;
  }
  // SDL_SCANCODE_F11, for one, has no row and ends here, so callers must test the optional before
  // reading a code.
  return std::nullopt;
}

} // namespace host
