/*
 * Translates between key codes, script names and characters by scanning one constant table from
 * its start. Name and character lookups return a code, while the code lookup returns the entry
 * itself, from which the character for a SHIFT state is read. Nothing is modified at run time, so
 * calls need no order or lock.
 */
#include "pc98/key_table.h"

#include <iterator>

namespace pc98 {

namespace {

// The JIS layout's keys in code order. Letters are named by their capital and give the small
// one without SHIFT.
constexpr KeyInfo Keys[] = {
    {0x00, "ESC", '\x1b', '\x1b'},
    {0x01, "1", '1', '!'},
    {0x02, "2", '2', '"'},
    {0x03, "3", '3', '#'},
    {0x04, "4", '4', '$'},
    {0x05, "5", '5', '%'},
    {0x06, "6", '6', '&'},
    {0x07, "7", '7', '\''},
    {0x08, "8", '8', '('},
    {0x09, "9", '9', ')'},
    {0x0A, "0", '0', '0'},
    {0x0B, "MINUS", '-', '='},
    {0x0C, "CARET", '^', '`'},
    {0x0D, "YEN", '\\', '|'},
    {0x0E, "BS", '\b', '\b'},
    {0x0F, "TAB", '\t', '\t'},
    {0x10, "Q", 'q', 'Q'},
    {0x11, "W", 'w', 'W'},
    {0x12, "E", 'e', 'E'},
    {0x13, "R", 'r', 'R'},
    {0x14, "T", 't', 'T'},
    {0x15, "Y", 'y', 'Y'},
    {0x16, "U", 'u', 'U'},
    {0x17, "I", 'i', 'I'},
    {0x18, "O", 'o', 'O'},
    {0x19, "P", 'p', 'P'},
    {0x1A, "AT", '@', '~'},
    {0x1B, "LBRACKET", '[', '{'},
    {0x1C, "RETURN", '\r', '\r'},
    {0x1D, "A", 'a', 'A'},
    {0x1E, "S", 's', 'S'},
    {0x1F, "D", 'd', 'D'},
    {0x20, "F", 'f', 'F'},
    {0x21, "G", 'g', 'G'},
    {0x22, "H", 'h', 'H'},
    {0x23, "J", 'j', 'J'},
    {0x24, "K", 'k', 'K'},
    {0x25, "L", 'l', 'L'},
    {0x26, "SEMICOLON", ';', '+'},
    {0x27, "COLON", ':', '*'},
    {0x28, "RBRACKET", ']', '}'},
    {0x29, "Z", 'z', 'Z'},
    {0x2A, "X", 'x', 'X'},
    {0x2B, "C", 'c', 'C'},
    {0x2C, "V", 'v', 'V'},
    {0x2D, "B", 'b', 'B'},
    {0x2E, "N", 'n', 'N'},
    {0x2F, "M", 'm', 'M'},
    {0x30, "COMMA", ',', '<'},
    {0x31, "PERIOD", '.', '>'},
    {0x32, "SLASH", '/', '?'},
    {0x33, "UNDERSCORE", '_', '_'},
    {0x34, "SPACE", ' ', ' '},
    {0x36, "ROLLUP", 0, 0},
    {0x37, "ROLLDOWN", 0, 0},
    {0x38, "INS", 0, 0},
    {0x39, "DEL", 0, 0},
    {0x3A, "UP", 0, 0},
    {0x3B, "LEFT", 0, 0},
    {0x3C, "RIGHT", 0, 0},
    {0x3D, "DOWN", 0, 0},
    {0x3E, "HOME", 0, 0},
    {0x3F, "HELP", 0, 0},
    {0x40, "KP-", '-', '-'},
    {0x41, "KP/", '/', '/'},
    {0x42, "KP7", '7', '7'},
    {0x43, "KP8", '8', '8'},
    {0x44, "KP9", '9', '9'},
    {0x45, "KP*", '*', '*'},
    {0x46, "KP4", '4', '4'},
    {0x47, "KP5", '5', '5'},
    {0x48, "KP6", '6', '6'},
    {0x49, "KP+", '+', '+'},
    {0x4A, "KP1", '1', '1'},
    {0x4B, "KP2", '2', '2'},
    {0x4C, "KP3", '3', '3'},
    {0x4D, "KP=", '=', '='},
    {0x4E, "KP0", '0', '0'},
    {0x4F, "KP,", ',', ','},
    {0x50, "KP.", '.', '.'},
    {0x60, "STOP", 0, 0},
    {0x61, "COPY", 0, 0},
    {0x62, "F1", 0, 0},
    {0x63, "F2", 0, 0},
    {0x64, "F3", 0, 0},
    {0x65, "F4", 0, 0},
    {0x66, "F5", 0, 0},
    {0x67, "F6", 0, 0},
    {0x68, "F7", 0, 0},
    {0x69, "F8", 0, 0},
    {0x6A, "F9", 0, 0},
    {0x6B, "F10", 0, 0},
    {0x70, "SHIFT", 0, 0},
    {0x71, "CAPS", 0, 0},
    {0x72, "KANA", 0, 0},
    {0x73, "GRPH", 0, 0},
    {0x74, "CTRL", 0, 0},
};

// Compares each entry with the one before it, hence the start at 1. The test is strict, so a
// repeated code fails as well as a misplaced one, while gaps such as 34h to 36h pass.
constexpr bool InCodeOrder() {
  for (std::size_t i = 1; i < std::size(Keys); ++i)
    if (Keys[i - 1].code >= Keys[i].code) return false;
  return true;
}
static_assert(InCodeOrder(), "one entry a key, in code order");

constexpr std::uint8_t LastMainKey = key::Underscore;

} // namespace

// An optional is needed because 0 is a real code, that of ESC. Case matters: "A" gives 1Dh, "a"
// gives nullopt.
std::optional<std::uint8_t> KeyCodeByName(std::string_view name) {
  for (const KeyInfo& k : Keys)
    if (name == k.name) return k.code;
  return std::nullopt;
}

// Codes have gaps, so a code is no index: ROLLUP, 36h, sits at index 35h. The pointer is into the
// static table and stays valid.
const KeyInfo* FindKey(std::uint8_t code) {
  for (const KeyInfo& k : Keys)
    if (k.code == code) return &k;
  return nullptr;
}

// Expects a make code: with BreakBit set no entry matches and the result is 0. CAPS and CTRL are
// left to the caller.
char KeyCharacter(std::uint8_t code, bool shift) {
  const KeyInfo* k = FindKey(code);
  if (k == nullptr) return 0;
  return shift ? k->shifted : k->plain;
}

std::optional<std::uint8_t> KeyCodeForCharacter(char c) {
  // Keeps out control characters, although RETURN, TAB, BS and ESC have them in the table.
  if (c < 0x20 || c > 0x7E) return std::nullopt;
  for (const KeyInfo& k : Keys) {
    // Space, 34h, lies just past the limit and is let in by name.
    if (k.code > LastMainKey && k.code != key::Space) continue;
    // The result doesn't tell whether SHIFT is needed: 'a' and 'A' both give 1Dh.
    if (k.plain == c || k.shifted == c) return k.code;
  }
  return std::nullopt;
}

} // namespace pc98
