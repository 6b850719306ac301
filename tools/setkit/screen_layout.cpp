#include "tools/setkit/screen_layout.h"

#include "text/printable.h"
#include "tools/setkit/sjis_text.h"

#include <string>

namespace setkit {

void WindowCursor::Write(std::string_view sjis, int piece, std::vector<PlacedChar>* placed) {
  for (int i = 0; i < static_cast<int>(sjis.size());) {
    char c = sjis[i];
    if (c == '\n') {
      ++row_, ++i;
      continue;
    }
    if (c == '\r') {
      column_ = 1, ++i;
      continue;
    }
    // Printable ASCII takes one column and one byte.
    ConsoleStep step = c >= 0x20 && c < 0x7F ? ConsoleStep{} : ConsoleStepAt(sjis, i);
    if (column_ + step.width - 1 > columns_) column_ = 1, ++row_;
    if (placed) {
      placed->push_back({piece, i, step.length, row_, column_, step.width, {sjis[i], 0}});
      if (step.length == 2) placed->back().bytes[1] = sjis[i + 1];
    }
    column_ += step.width;
    // The cursor goes on to the next row as soon as the last column has been written.
    if (column_ > columns_) column_ = 1, ++row_;
    i += step.length;
  }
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
  cursor.Write("\n\r\x91\xE6" + std::to_string(number) + "\x96\xE2 \n\r  ", -1, placed);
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
