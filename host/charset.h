// Character codes between the guest's Shift-JIS, the PC-98's JIS cell codes and Unicode:
// CP932 for the standard rows, the project's own tables for NEC rows 9 to 12.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

bool IsShiftJisLead(std::uint8_t b);
bool IsShiftJisTrail(std::uint8_t b);

// Double-byte Shift-JIS <-> JIS row/cell code (0x2121..0x7E7E); 0 when not a valid pair.
std::uint16_t ShiftJisToJis(std::uint8_t lead, std::uint8_t trail);
std::uint16_t JisToShiftJis(std::uint16_t jis);

// The Unicode character the PC-98 shows for a JIS code, or for a single-byte (ANK) code;
// 0 when there is none.
char32_t JisToUnicode(std::uint16_t jis);
char32_t AnkToUnicode(std::uint8_t code);

// Unicode to Shift-JIS: writes 1 or 2 bytes and returns their count, 0 when the character has
// no Shift-JIS form. Box drawing U+2500..U+254B goes to the NEC row (86A2h + n).
int UnicodeToShiftJis(char32_t cp, std::uint8_t out[2]);

void AppendUtf8(char32_t cp, std::string& out);

// Decodes Shift-JIS text for a UTF-8 terminal or file; a byte that starts no valid character
// becomes U+FFFD.
std::string ShiftJisToUtf8(std::string_view sjis);

}  // namespace host
