#include "dos/function_key_row.h"

#include "pc98/text_area.h"

namespace dos {

namespace {

// F1 to F5, a wider gap, F6 to F10; one plain cell between neighbouring boxes.
constexpr int BoxColumns[10] = {4, 11, 18, 25, 32, 42, 49, 56, 63, 70};
constexpr int BoxWidth = 6;
constexpr const char* Labels[10] = {" C1  ", " CU  ", " CA  ", " S1  ", " SU  ",
                                    "VOID ", "NWL  ", "INS  ", "REP  ", " ^Z  "};
constexpr std::uint8_t LabelStart = 0xFE; // a blank glyph that opens every label

} // namespace

void ClearFunctionKeyRow(pc98::MachineAccess& m, std::uint8_t attr) {
  pc98::FillCells(m, 0, FunctionKeyRow, pc98::TextColumns - 1, FunctionKeyRow, pc98::BlankCell,
                  attr);
}

void DrawFunctionKeyRow(pc98::MachineAccess& m, std::uint8_t attr) {
  ClearFunctionKeyRow(m, attr);
  for (int k = 0; k < 10; ++k) {
    int x = BoxColumns[k];
    pc98::PutCell(m, x, FunctionKeyRow, LabelStart, FunctionKeyBoxAttr);
    for (int i = 1; i < BoxWidth; ++i) {
      pc98::PutCell(m, x + i, FunctionKeyRow, static_cast<std::uint8_t>(Labels[k][i - 1]),
                    FunctionKeyBoxAttr);
    }
  }
}

} // namespace dos
