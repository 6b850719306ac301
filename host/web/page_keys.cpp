/*
 * Turns the browser's key names into PC-98 make codes through one constant table, with nothing
 * remembered between calls. A row holds two codes for its name, and the requested map chooses
 * between them. One function answers for a single name, the other walks the table and hands its
 * rows to a callback. Both read the rows by the same rule, so under one map a name gets the same
 * code either way.
 */
#include "host/web/page_keys.h"

#include "pc98/key_table.h"

#include <array>

namespace host {
namespace {

namespace key = pc98::key;

// Rows are filled by position, so the field order matters: both codes have the same type, and
// swapping them would still compile while the digit rows traded their strict and default codes.
struct PageKey {
  const char* code;
  std::uint8_t strict;        // the key's own PC-98 code
  std::uint8_t digits_keypad; // the default map: the main-row digits send the keypad's codes
};

// Builds a row whose code does not depend on the map. Table deduces its element type from its
// rows, so this must return exactly the type the digit rows spell out.
constexpr PageKey Same(const char* code, std::uint8_t make) {
  return {code, make, make};
}

// The main block by position on a JIS keyboard, as the window has it.
constexpr std::array Table{
    Same("Escape", key::Esc),
    PageKey{"Digit1", key::Digit(1), key::Keypad1},
    PageKey{"Digit2", key::Digit(2), key::Keypad2},
    PageKey{"Digit3", key::Digit(3), key::Keypad3},
    PageKey{"Digit4", key::Digit(4), key::Keypad4},
    PageKey{"Digit5", key::Digit(5), key::Keypad5},
    PageKey{"Digit6", key::Digit(6), key::Keypad6},
    PageKey{"Digit7", key::Digit(7), key::Keypad7},
    PageKey{"Digit8", key::Digit(8), key::Keypad8},
    PageKey{"Digit9", key::Digit(9), key::Keypad9},
    PageKey{"Digit0", key::Digit0, key::Keypad0},
    Same("Minus", key::Minus),
    Same("Equal", key::Caret), // ^
    Same("IntlYen", key::Yen), // yen
    Same("Backspace", key::Backspace),
    Same("Tab", key::Tab),
    Same("KeyQ", key::Q),
    Same("KeyW", key::W),
    Same("KeyE", key::E),
    Same("KeyR", key::R),
    Same("KeyT", key::T),
    Same("KeyY", key::Y),
    Same("KeyU", key::U),
    Same("KeyI", key::I),
    Same("KeyO", key::O),
    Same("KeyP", key::P),
    Same("BracketLeft", key::At),           // @
    Same("BracketRight", key::LeftBracket), // [
    Same("Enter", key::Return),
    Same("NumpadEnter", key::Return), // the PC-98's keypad has no Enter of its own
    Same("KeyA", key::A),
    Same("KeyS", key::S),
    Same("KeyD", key::D),
    Same("KeyF", key::F),
    Same("KeyG", key::G),
    Same("KeyH", key::H),
    Same("KeyJ", key::J),
    Same("KeyK", key::K),
    Same("KeyL", key::L),
    Same("Semicolon", key::Semicolon),
    Same("Quote", key::Colon),            // :
    Same("Backslash", key::RightBracket), // ]
    Same("KeyZ", key::Z),
    Same("KeyX", key::X),
    Same("KeyC", key::C),
    Same("KeyV", key::V),
    Same("KeyB", key::B),
    Same("KeyN", key::N),
    Same("KeyM", key::M),
    Same("Comma", key::Comma),
    Same("Period", key::Period),
    Same("Slash", key::Slash),
    Same("IntlRo", key::Underscore), // _ (ro)
    Same("Space", key::Space),
    Same("PageDown", key::RollUp), // ROLL UP
    Same("PageUp", key::RollDown), // ROLL DOWN
    Same("Insert", key::Insert),
    Same("Delete", key::Delete),
    Same("ArrowUp", key::Up),
    Same("ArrowLeft", key::Left),
    Same("ArrowRight", key::Right),
    Same("ArrowDown", key::Down),
    Same("Home", key::HomeClr), // HOME/CLR
    Same("End", key::Help),     // HELP
    Same("NumpadSubtract", key::KeypadMinus),
    Same("NumpadDivide", key::KeypadDivide),
    Same("Numpad7", key::Keypad7),
    Same("Numpad8", key::Keypad8),
    Same("Numpad9", key::Keypad9),
    Same("NumpadMultiply", key::KeypadMultiply),
    Same("Numpad4", key::Keypad4),
    Same("Numpad5", key::Keypad5),
    Same("Numpad6", key::Keypad6),
    Same("NumpadAdd", key::KeypadPlus),
    Same("Numpad1", key::Keypad1),
    Same("Numpad2", key::Keypad2),
    Same("Numpad3", key::Keypad3),
    Same("NumpadEqual", key::KeypadEquals),
    Same("Numpad0", key::Keypad0),
    Same("NumpadComma", key::KeypadComma),
    Same("NumpadDecimal", key::KeypadPeriod),
    Same("Pause", key::Stop),       // STOP
    Same("PrintScreen", key::Copy), // COPY
    Same("F1", key::Function(1)),
    Same("F2", key::Function(2)),
    Same("F3", key::Function(3)),
    Same("F4", key::Function(4)),
    Same("F5", key::Function(5)),
    Same("F6", key::Function(6)),
    Same("F7", key::Function(7)),
    Same("F8", key::Function(8)),
    Same("F9", key::Function(9)),
    Same("F10", key::Function(10)),
    Same("ShiftLeft", key::Shift), // the PC-98 has one SHIFT code for both keys
    Same("ShiftRight", key::Shift),
    Same("ControlLeft", key::Ctrl),
    Same("ControlRight", key::Ctrl),
};

} // namespace

// Returns at the first match, so a name needs one row only. Digit1 gives key::Digit(1) under
// Strict and key::Keypad1 otherwise, while Numpad1 gives key::Keypad1 under both.
std::optional<std::uint8_t> PageKeyCode(std::string_view code, PageKeyMap map) {
  for (const PageKey& k : Table) {
    // Compares the whole name, case included: digit1 or an empty name matches no row.
    if (code == k.code) return map == PageKeyMap::Strict ? k.strict : k.digits_keypad;
  }
  // An empty optional keeps an unknown key apart from every code, zero included.
  return std::nullopt;
}

// Calls back in table order before returning. The callback is a bare function pointer with no
// context argument, so a lambda passed here cannot capture; the names are string literals and stay
// valid after the call.
void ForEachPageKey(PageKeyMap map, void (*each)(const char* code, std::uint8_t make)) {
  for (const PageKey& k : Table)
    each(k.code, map == PageKeyMap::Strict ? k.strict : k.digits_keypad);
}

} // namespace host
