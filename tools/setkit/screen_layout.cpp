#include "tools/setkit/screen_layout.h"

#include "text/printable.h"
#include "tools/setkit/sjis_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace setkit {

void WindowCursor::Write(std::string_view sjis, int piece, std::vector<PlacedChar>* placed) {
  const char* s = sjis.data();
  const int size = static_cast<int>(sjis.size());
  // Each character shown takes a byte at least: room for all of them at once, the rest given
  // back at the end, rather than a push for each.
  PlacedChar* out = nullptr;
  std::size_t first = 0;
  if (placed) {
    first = placed->size();
    placed->resize(first + sjis.size());
    out = placed->data() + first;
  }
  int n = 0, row = row_, column = column_;
  for (int i = 0; i < size;) {
    // Printable ASCII takes one column and one byte: a run of it is laid out as much of it as
    // the row still holds at a time.
    int plain = static_cast<int>(text::PlainRun(s, static_cast<std::size_t>(i), sjis.size()));
    while (i < plain) {
      if (column > columns_) column = 1, ++row;
      int fit = std::max(1, std::min(plain - i, columns_ - column + 1));
      if (out)
        for (int k = 0; k < fit; ++k)
          out[n + k] = {piece, i + k, 1, row, column + k, 1, {s[i + k], 0}};
      n += fit, i += fit, column += fit;
      // The cursor goes on to the next row as soon as the last column has been written.
      if (column > columns_) column = 1, ++row;
    }
    if (i == size) break;
    char c = s[i];
    if (c == '\n') {
      ++row, ++i;
      continue;
    }
    if (c == '\r') {
      column = 1, ++i;
      continue;
    }
    ConsoleStep step = ConsoleStepAt(sjis, i);
    if (column + step.width - 1 > columns_) column = 1, ++row;
    if (out) {
      out[n] = {piece, i, step.length, row, column, step.width, {c, 0}};
      if (step.length == 2) out[n].bytes[1] = s[i + 1];
    }
    ++n;
    column += step.width;
    if (column > columns_) column = 1, ++row;
    i += step.length;
  }
  if (placed) placed->resize(first + static_cast<std::size_t>(n));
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
                       std::string_view choice2, std::string_view choice3,
                       std::vector<PlacedChar>* placed) {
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
