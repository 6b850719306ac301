// The characters the PC-98 shows, in Unicode: CP932 for the standard JIS rows, the machine's own
// tables for NEC rows 9 to 12 and for the graphic ANK codes.
#pragma once

#include <cstdint>

namespace text {

// The Unicode character the PC-98 shows for a JIS code, or for a single-byte (ANK) code;
// 0 when there is none.
char32_t JisToUnicode(std::uint16_t jis);
char32_t AnkToUnicode(std::uint8_t code);

// JIS codes that JIS X 0208 assigns and the PC-98's character ROM leaves blank: row 8 (box
// drawing), the 39 later symbols of row 2 (cells 3Ah-7Eh, ∈ to ◯; the ROM holds only its
// first 14, ◆ to 〓) and the 6 kanji added last (7421h-7426h, 堯 to 熙).
bool BlankOnPc98(std::uint16_t jis);

// Unicode to Shift-JIS: writes 1 or 2 bytes and returns their count, 0 when the character has
// no Shift-JIS form. Box drawing U+2500..U+254B goes to the NEC row (86A2h + n); a character
// held twice goes to the code the PC-98 shows (≒ ≡ ∫ √ ⊥ ∠ ∵ ∩ ∪ to NEC row 13, not row 2),
// else to the lower code.
int UnicodeToSjis(char32_t cp, std::uint8_t out[2]);

} // namespace text
