// The question file format shared by setforge (writer) and quiz (reader): records of
// scrambled, zero-terminated Shift-JIS text in a fixed order, with no header.
#pragma once

#include <cstdint>

namespace dos {
struct FILE;
}

// 0x01: the end-of-file value (all bits set) then unscrambles to 0, so a field read past the
// end of a short file is an empty, terminated string rather than a field of junk; and the two
// plain bytes that text-mode reading cannot carry (stored 0x0D and 0x1A) are 0x0E and 0x1B,
// control codes that never occur in Shift-JIS text.
inline constexpr std::uint8_t ScrambleKey = 0x01;

constexpr std::uint8_t ScrambleByte(std::uint8_t plain) {
  return static_cast<std::uint8_t>(plain - ScrambleKey);
}
constexpr std::uint8_t UnscrambleByte(std::uint8_t stored) {
  return static_cast<std::uint8_t>(stored + ScrambleKey);
}

// The stored byte that ends every record.
inline constexpr std::uint8_t Terminator = ScrambleByte(0);

// Records in a complete question file: title, description, then 50 x (question, three
// choices, answer).
inline constexpr int RecordCount = 252;
inline constexpr int QuestionsPerSet = 50;

// Reads the next record into field[0..size-1]: stops after the terminator (stored as 0) or when
// the field is full. Takes exactly the bytes it stores; makes no end-of-file test.
void ReadField(dos::FILE* in, char* field, int size);
// The same over `length` bytes in memory, from bytes[at] on; `at` moves past what was taken, and
// a read past the end takes the end-of-file value, as from a stream.
void ReadField(const std::uint8_t* bytes, int length, int& at, char* field, int size);
