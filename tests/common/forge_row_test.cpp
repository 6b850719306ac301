/*
 * Feeds single rows to ForgeRow and compares the stored bytes, unscrambled again and with `|` for
 * each terminator, with the records expected from them.
 */
#include "common/forge_row.h"
#include "common/question_file.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// The stored bytes of a row, unscrambled again, terminators shown as '|'.
std::string Plain(const std::string& content) {
  char row[ForgeRowSize] = {};
  // The rest of the row stays zero, so `abc` without a line feed comes out as 3 characters and 125
  // terminators, 128 bytes in all. Content must be no longer than ForgeRowSize.
  std::memcpy(row, content.data(), content.size());
  std::uint8_t stored[ForgeRowSize];
  int n = ForgeRow(row, stored);
  std::string out;
  for (int i = 0; i < n; ++i) {
    std::uint8_t plain = UnscrambleByte(stored[i]);
    out += plain == 0 ? '|' : static_cast<char>(plain);
  }
  return out;
}

TEST(ForgeRow, LineFeedEndsTheRecordAndNothingAfterItIsWritten) {
  const struct {
    const char* what;
    std::string row;
    std::string stored;
  } cases[] = {
      {"a line", "abc\n", "abc|"},
      {"an empty line", "\n", "|"},
      {"bytes after the line feed", std::string("ab\nxy", 5), "ab|"},
      {"a zero inside the line", std::string("a\0b\n", 4), "a|b|"},
      {"a full row ending in its line feed", std::string(126, 'x') + "\n",
       std::string(126, 'x') + "|"},
      {"a row with no line feed goes out whole", "abc", "abc" + std::string(125, '|')},
      {"a full row with no line feed", std::string(127, 'x'), std::string(127, 'x') + "|"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plain(c.row), c.stored) << c.what;
}

} // namespace
