// Row 25 of the DOS console while its function-key line is shown: the labels of F1 to F10 in
// ten reverse-video boxes of six cells, as MS-DOS draws them at start-up.
#pragma once

#include "pc98/machine_access.h"

namespace dos {

inline constexpr int FunctionKeyRow = pc98::TextRows - 1; // 0-based
inline constexpr std::uint8_t FunctionKeyBoxAttr = 0xE5;  // white, reverse

// Both write the whole row, its plain cells in the console's attribute.
void DrawFunctionKeyRow(pc98::MachineAccess& m, std::uint8_t attr);
void ClearFunctionKeyRow(pc98::MachineAccess& m, std::uint8_t attr);

} // namespace dos
