// Walking Shift-JIS text one character at a time, the way the PC-98 console takes it.
#pragma once

#include <cstdint>
#include <string_view>

namespace setkit {

enum class SjisKind {
  Single,   // an ASCII or half-width kana byte
  Double,   // a lead byte and a valid second byte
  LoneLead, // a lead byte at the end of the text
  BadTrail, // a lead byte followed by a byte that cannot be a second byte
  NotSjis,  // 80h, A0h, FDh-FFh: no Shift-JIS character starts with them
};

struct SjisChar {
  int offset = 0;
  int length = 1; // 2 only for Double; the byte after a bad lead is read afresh
  SjisKind kind = SjisKind::Single;
  std::uint8_t lead = 0;
  std::uint8_t trail = 0; // the byte after the lead, if any
  std::uint16_t Code() const { return static_cast<std::uint16_t>(lead << 8 | trail); }
};

SjisChar SjisAt(std::string_view text, int offset);

// Columns the console gives the character (1 for JIS rows 9 to 11, 2 for other double-byte
// characters), and the bytes it consumes: a pair with no JIS code is shown as its lead byte
// alone, the second byte being read afresh.
struct ConsoleStep {
  int width = 1;
  int length = 1;
};
ConsoleStep ConsoleStepAt(std::string_view text, int offset);
// The same for the character at `at`, the text ending at `end`: for a caller that walks the
// text by pointer.
ConsoleStep ConsoleStepAt(const char* at, const char* end);

} // namespace setkit
