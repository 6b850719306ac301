// The characters the PC-98 shows, in Unicode: CP932 for the standard JIS rows, the machine's own
// tables for NEC rows 9 to 12 and for the graphic ANK codes.
#pragma once

#include <cstdint>

namespace text {

// The Unicode character the PC-98 shows for a JIS code, or for a single-byte (ANK) code;
// 0 when there is none.
char32_t JisToUnicode(std::uint16_t jis);
char32_t AnkToUnicode(std::uint8_t code);

// Unicode to Shift-JIS: writes 1 or 2 bytes and returns their count, 0 when the character has
// no Shift-JIS form. Box drawing U+2500..U+254B goes to the NEC row (86A2h + n).
int UnicodeToSjis(char32_t cp, std::uint8_t out[2]);

} // namespace text
