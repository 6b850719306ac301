#include "host/terminal/char_width.h"

namespace host::terminal {
namespace {

struct Range {
  char32_t first, last;
};

// East Asian Wide and Fullwidth blocks, as far as Shift-JIS reaches into them.
constexpr Range WideRanges[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6},
};

} // namespace

Columns TerminalColumns(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return Columns::One;
  if (cp == 0xA5) return Columns::One;                   // yen sign, narrow
  if (cp >= 0xFF61 && cp <= 0xFF9F) return Columns::One; // half-width katakana
  if (cp >= 0x2500 && cp <= 0x259F) return Columns::One; // box and block pieces
  for (const Range& r : WideRanges)
    if (cp >= r.first && cp <= r.last) return Columns::Two;
  return Columns::Unsure;
}

} // namespace host::terminal
