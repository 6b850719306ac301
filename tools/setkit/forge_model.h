// What the converter makes of a source, and the records a question file holds.
#pragma once

#include "common/forge_row.h"

#include <string>
#include <string_view>
#include <vector>

namespace setkit {

// The question file the converter writes for a source, byte for byte: the source read in text
// mode (CR dropped, 1Ah ends it) with 127-byte line reads into at most 256 rows of 128 bytes,
// each row written up to its line feed, or in full when it holds none.
std::string ForgeQuestionFile(std::string_view source);

// Rows the converter fills for one source line of `length` bytes (its line end not counted).
int ForgeRowsForLine(int length, bool has_line_end);

inline constexpr int LongestLine = ForgeRowSize - 2; // with its line feed, one row

struct StoredRecords {
  std::vector<std::string> records; // unscrambled content, without terminators
  bool unterminated_tail = false;   // the last record has no terminator
};

StoredRecords SplitQuestionFile(std::string_view stored);

} // namespace setkit
