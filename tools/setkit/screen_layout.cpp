#include "tools/setkit/screen_layout.h"

#include "text/printable.h"
#include "tools/setkit/sjis_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace setkit {

void WindowCursor::Write(std::string_view sjis, int piece, PlacedChars* placed) {
  // Each character shown takes a byte at least: room for all of them at once, the rest given
  // back at the end, rather than a push for each. The text and the characters are walked by
  // pointer, one step at a time: an index into them costs the fuzz builds an overflow check of
  // the address at every character.
  std::size_t first = 0;
  PlacedChar *start = nullptr, *out = nullptr;
  if (placed) {
    first = placed->size();
    placed->resize(first + sjis.size());
    start = out = placed->data() + first;
  }
  const char *const begin = sjis.data(), *const end = begin + sjis.size();
  int row = row_, column = column_, offset = 0;
  for (const char* at = begin; at != end;) {
    // Printable ASCII takes one column and one byte: a run of it is laid out as much of it as
    // the row still holds at a time.
    auto first_byte = static_cast<unsigned char>(*at);
    std::size_t plain = first_byte >= 0x20 && first_byte < 0x7F
                            ? text::PlainRun(begin, static_cast<std::size_t>(offset), sjis.size())
                            : static_cast<std::size_t>(offset);
    for (int left = static_cast<int>(plain) - offset; left > 0;) {
      if (column > columns_) column = 1, ++row;
      int fit = std::max(1, std::min(left, columns_ - column + 1));
      left -= fit;
      if (out) {
        // Field by field: a whole struct assigned goes through a checked copy in the fuzz builds.
        for (PlacedChar* stop = out + fit; out != stop; ++out, ++at, ++offset, ++column) {
          out->piece = piece, out->offset = offset, out->length = 1;
          out->row = row, out->column = column, out->width = 1;
          out->bytes[0] = *at, out->bytes[1] = 0;
        }
      } else {
        at += fit, offset += fit, column += fit;
      }
      // The cursor goes on to the next row as soon as the last column has been written.
      if (column > columns_) column = 1, ++row;
    }
    if (at == end) break;
    char c = *at;
    if (c == '\n') {
      ++row, ++at, ++offset;
      continue;
    }
    if (c == '\r') {
      column = 1, ++at, ++offset;
      continue;
    }
    ConsoleStep step = ConsoleStepAt(at, end);
    if (column + step.width - 1 > columns_) column = 1, ++row;
    if (out) {
      out->piece = piece, out->offset = offset, out->length = step.length;
      out->row = row, out->column = column, out->width = step.width;
      out->bytes[0] = c, out->bytes[1] = step.length == 2 ? at[1] : 0;
      ++out;
    }
    column += step.width;
    if (column > columns_) column = 1, ++row;
    ++at, ++offset;
    if (step.length == 2) ++at, ++offset;
  }
  if (placed) placed->resize(first + static_cast<std::size_t>(out - start));
  row_ = row, column_ = column;
}

int TextColumns(std::string_view sjis) {
  int columns = 0;
  for (int i = 0; i < static_cast<int>(sjis.size());) {
    // Printable ASCII takes a column a byte.
    int plain =
        static_cast<int>(text::PlainRun(sjis.data(), static_cast<std::size_t>(i), sjis.size()));
    columns += plain - i;
    i = plain;
    if (i == static_cast<int>(sjis.size())) break;
    ConsoleStep step = ConsoleStepAt(sjis, i);
    columns += step.width;
    i += step.length;
  }
  return columns;
}

int QuestionScreenRows(int number, std::string_view text, std::string_view choice1,
                       std::string_view choice2, std::string_view choice3, PlacedChars* placed) {
  // The writes of the question screen, in order: heading and question, a blank row, each
  // choice after its full-width digit, a blank row and the prompt.
  WindowCursor cursor(QuizWindowColumns);
  constexpr std::string_view before = "\n\r\x91\xE6", after = "\x96\xE2 \n\r  ";
  char heading[before.size() + 12 + after.size()];
  std::memcpy(heading, before.data(), before.size());
  char* end = std::to_chars(heading + before.size(), heading + before.size() + 12, number).ptr;
  std::memcpy(end, after.data(), after.size());
  end += after.size();
  cursor.Write(std::string_view(heading, static_cast<std::size_t>(end - heading)), -1, placed);
  cursor.Write(text, 0, placed);
  cursor.Write("\n");
  const std::string_view choices[] = {choice1, choice2, choice3};
  const char* digits[] = {"\n\r\x82\x50 ", "\n\r\x82\x51 ", "\n\r\x82\x52 "};
  for (int k = 0; k < 3; ++k) {
    cursor.Write(digits[k], -1, placed);
    cursor.Write(choices[k], k + 1, placed);
    cursor.Write("\n");
  }
  cursor.Write("\n\r\x81\x40\x93\x9A\x82\xA6 > ", -1, placed);
  return cursor.Row();
}

} // namespace setkit
