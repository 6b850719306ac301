#include "common/question_file.h"

#include "dos/stdio.h"

void ReadField(dos::FILE* in, char* field, int size) {
  for (int j = 0; j < size; ++j) {
    // No end-of-file test: the end-of-file value's low byte is unscrambled like any other, and
    // with our key it becomes the terminator.
    int c = dos::fgetc(in);
    field[j] = static_cast<char>(UnscrambleByte(static_cast<std::uint8_t>(c & 0xFF)));
    if (field[j] == 0) return;
  }
}

void ReadField(const std::uint8_t* bytes, int length, int& at, char* field, int size) {
  for (int j = 0; j < size; ++j) {
    std::uint8_t c = at < length ? bytes[at++] : static_cast<std::uint8_t>(dos::Eof & 0xFF);
    field[j] = static_cast<char>(UnscrambleByte(c));
    if (field[j] == 0) return;
  }
}
