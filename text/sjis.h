// Shift-JIS bytes and the JIS row/cell codes they stand for.
#pragma once

#include <cstdint>

namespace text {

bool IsSjisLead(std::uint8_t b);  // 81h-9Fh, E0h-FCh
bool IsSjisTrail(std::uint8_t b); // 40h-7Eh, 80h-FCh

// Double-byte Shift-JIS <-> JIS code (j1 << 8 | j2, both bytes 21h-7Eh, so 2121h-7E7Eh).
// SjisToJis gives 0 when the pair maps to no JIS code (an invalid trail byte, or a lead byte
// beyond JIS row 94); JisToSjis gives lead << 8 | trail, or 0 when the code is out of range.
std::uint16_t SjisToJis(std::uint8_t lead, std::uint8_t trail);
std::uint16_t JisToSjis(std::uint16_t jis);

} // namespace text
