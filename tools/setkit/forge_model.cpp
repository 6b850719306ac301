#include "tools/setkit/forge_model.h"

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
  for (int i = 0; i < ForgeRowLimit && pos < text.size(); ++i) {
    char row[ForgeRowBytes] = {};
    int n = 0;
    while (n < ForgeRowBytes - 1 && pos < text.size()) {
      char c = text[pos++];
      row[n++] = c;
      if (c == '\n') break;
    }
    for (int j = 0; j < ForgeRowBytes; ++j) {
      if (row[j] == '\n') {
        out += static_cast<char>(Terminator);
        break;
      }
      out += static_cast<char>(ScrambleByte(static_cast<std::uint8_t>(row[j])));
    }
  }
  return out;
}

int ForgeRowsForLine(int length, bool has_line_end) {
  int bytes = length + (has_line_end ? 1 : 0);
  int per_row = ForgeRowBytes - 1;
  return (bytes + per_row - 1) / per_row;
}

StoredRecords SplitQuestionFile(std::string_view stored) {
  StoredRecords out;
  std::string current;
  for (char c : stored) {
    std::uint8_t plain = UnscrambleByte(static_cast<std::uint8_t>(c));
    if (plain == 0) {
      out.records.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(plain);
    }
  }
  if (!current.empty()) {
    out.records.push_back(current);
    out.unterminated_tail = true;
  }
  return out;
}

} // namespace setkit
