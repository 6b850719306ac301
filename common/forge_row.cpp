/*
 * Subtracts the key from each byte of a row: "A" and a line feed give 0x40, 0xFF, count 2.
 */
#include "common/forge_row.h"

#include "common/question_file.h"

int ForgeRow(const char (&row)[ForgeRowSize], std::uint8_t (&out)[ForgeRowSize]) {
  int n = 0;
  for (int j = 0; j < ForgeRowSize; ++j) {
    if (row[j] == '\n') {
      out[n++] = Terminator;
      break;
    }
    out[n++] = ScrambleByte(static_cast<std::uint8_t>(row[j]));
  }
  return n;
}
