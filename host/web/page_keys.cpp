#include "host/web/page_keys.h"

#include <array>

namespace host {
namespace {

struct PageKey {
  const char* code;
  std::uint8_t strict;        // the key's own PC-98 code
  std::uint8_t digits_keypad; // the default map: the main-row digits send the keypad's codes
};

constexpr PageKey Same(const char* code, std::uint8_t make) {
  return {code, make, make};
}

// The main block by position on a JIS keyboard, as the window has it.
constexpr std::array Table{
    Same("Escape", 0x00),
    PageKey{"Digit1", 0x01, 0x4A},
    PageKey{"Digit2", 0x02, 0x4B},
    PageKey{"Digit3", 0x03, 0x4C},
    PageKey{"Digit4", 0x04, 0x46},
    PageKey{"Digit5", 0x05, 0x47},
    PageKey{"Digit6", 0x06, 0x48},
    PageKey{"Digit7", 0x07, 0x42},
    PageKey{"Digit8", 0x08, 0x43},
    PageKey{"Digit9", 0x09, 0x44},
    PageKey{"Digit0", 0x0A, 0x4E},
    Same("Minus", 0x0B),
    Same("Equal", 0x0C),   // ^
    Same("IntlYen", 0x0D), // yen
    Same("Backspace", 0x0E),
    Same("Tab", 0x0F),
    Same("KeyQ", 0x10),
    Same("KeyW", 0x11),
    Same("KeyE", 0x12),
    Same("KeyR", 0x13),
    Same("KeyT", 0x14),
    Same("KeyY", 0x15),
    Same("KeyU", 0x16),
    Same("KeyI", 0x17),
    Same("KeyO", 0x18),
    Same("KeyP", 0x19),
    Same("BracketLeft", 0x1A),  // @
    Same("BracketRight", 0x1B), // [
    Same("Enter", 0x1C),
    Same("NumpadEnter", 0x1C), // the PC-98's keypad has no Enter of its own
    Same("KeyA", 0x1D),
    Same("KeyS", 0x1E),
    Same("KeyD", 0x1F),
    Same("KeyF", 0x20),
    Same("KeyG", 0x21),
    Same("KeyH", 0x22),
    Same("KeyJ", 0x23),
    Same("KeyK", 0x24),
    Same("KeyL", 0x25),
    Same("Semicolon", 0x26),
    Same("Quote", 0x27),     // :
    Same("Backslash", 0x28), // ]
    Same("KeyZ", 0x29),
    Same("KeyX", 0x2A),
    Same("KeyC", 0x2B),
    Same("KeyV", 0x2C),
    Same("KeyB", 0x2D),
    Same("KeyN", 0x2E),
    Same("KeyM", 0x2F),
    Same("Comma", 0x30),
    Same("Period", 0x31),
    Same("Slash", 0x32),
    Same("IntlRo", 0x33), // _ (ro)
    Same("Space", 0x34),
    Same("PageDown", 0x36), // ROLL UP
    Same("PageUp", 0x37),   // ROLL DOWN
    Same("Insert", 0x38),
    Same("Delete", 0x39),
    Same("ArrowUp", 0x3A),
    Same("ArrowLeft", 0x3B),
    Same("ArrowRight", 0x3C),
    Same("ArrowDown", 0x3D),
    Same("Home", 0x3E), // HOME/CLR
    Same("End", 0x3F),  // HELP
    Same("NumpadSubtract", 0x40),
    Same("NumpadDivide", 0x41),
    Same("Numpad7", 0x42),
    Same("Numpad8", 0x43),
    Same("Numpad9", 0x44),
    Same("NumpadMultiply", 0x45),
    Same("Numpad4", 0x46),
    Same("Numpad5", 0x47),
    Same("Numpad6", 0x48),
    Same("NumpadAdd", 0x49),
    Same("Numpad1", 0x4A),
    Same("Numpad2", 0x4B),
    Same("Numpad3", 0x4C),
    Same("NumpadEqual", 0x4D),
    Same("Numpad0", 0x4E),
    Same("NumpadComma", 0x4F),
    Same("NumpadDecimal", 0x50),
    Same("Pause", 0x60),       // STOP
    Same("PrintScreen", 0x61), // COPY
    Same("F1", 0x62),
    Same("F2", 0x63),
    Same("F3", 0x64),
    Same("F4", 0x65),
    Same("F5", 0x66),
    Same("F6", 0x67),
    Same("F7", 0x68),
    Same("F8", 0x69),
    Same("F9", 0x6A),
    Same("F10", 0x6B),
    Same("ShiftLeft", 0x70), // the PC-98 has one SHIFT code for both keys
    Same("ShiftRight", 0x70),
    Same("ControlLeft", 0x74),
    Same("ControlRight", 0x74),
};

} // namespace

std::optional<std::uint8_t> PageKeyCode(std::string_view code, PageKeyMap map) {
  for (const PageKey& k : Table) {
    if (code == k.code) return map == PageKeyMap::Strict ? k.strict : k.digits_keypad;
  }
  return std::nullopt;
}

void ForEachPageKey(PageKeyMap map, void (*each)(const char* code, std::uint8_t make)) {
  for (const PageKey& k : Table)
    each(k.code, map == PageKeyMap::Strict ? k.strict : k.digits_keypad);
}

} // namespace host
