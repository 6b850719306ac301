/*
 * Reproduces in memory what the converter writes, and takes such output apart again. The exporters
 * use both directions: SplitQuestionFile gives them records to turn into text, and
 * ForgeQuestionFile shows whether that text leads back to the same bytes.
 */
#include "tools/setkit/forge_model.h"

#include "common/forge_row.h"
#include "common/question_file.h"

#include <cstdint>

namespace setkit {

std::string ForgeQuestionFile(std::string_view source) {
  std::string text;
  for (char c : source) {
    if (c == 0x1A) break;
    if (c != '\r') text += c;
  }
  std::string out;
  std::size_t pos = 0;
  // Text left over after the last permitted row is dropped without a sign.
  for (int i = 0; i < ForgeRows && pos < text.size(); ++i) {
    char row[ForgeRowSize] = {};
    int n = 0;
    while (n < ForgeRowSize - 1 && pos < text.size()) {
      char c = text[pos++];
      row[n++] = c;
      if (c == '\n') break;
    }
    std::uint8_t stored[ForgeRowSize];
    out.append(reinterpret_cast<const char*>(stored),
               static_cast<std::size_t>(ForgeRow(row, stored)));
  }
  return out;
}

// Division rounded up: 126 bytes and a line feed make 127 and fit one row, while 127 bytes and a
// line feed make 128 and need two.
int ForgeRowsForLine(int length, bool has_line_end) {
  int bytes = length + (has_line_end ? 1 : 0);
  int per_row = ForgeRowSize - 1;
  return (bytes + per_row - 1) / per_row;
}

StoredRecords SplitQuestionFile(std::string_view stored) {
  StoredRecords out;
  std::size_t start = 0;
  auto take = [&](std::size_t end) {
    std::string& record = out.records.emplace_back(stored.substr(start, end - start));
    for (char& c : record) c = static_cast<char>(UnscrambleByte(static_cast<std::uint8_t>(c)));
  };
  // Terminators are sought in the scrambled bytes; unscrambling happens per record, after the cut.
  for (std::size_t end = stored.find(static_cast<char>(Terminator)); end != std::string_view::npos;
       end = stored.find(static_cast<char>(Terminator), start)) {
    take(end);
    start = end + 1;
  }
  if (start < stored.size()) {
    take(stored.size());
    out.unterminated_tail = true;
  }
  return out;
}

} // namespace setkit
