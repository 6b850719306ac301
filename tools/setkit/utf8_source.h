// A question-set source written in UTF-8, turned into the Shift-JIS source the converter reads.
//
// Line ends (LF or CR LF) become CR LF; a last line without a line end stays without one, since
// the converter treats the two cases differently. A byte-order mark is dropped. Box drawing
// U+2500..U+254B goes to the NEC row, which the PC-98 shows. The escape \x{HH...} stands for
// the Shift-JIS bytes HH... as they are; setkit export writes it for bytes that no Unicode
// character would give back exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace setkit {

struct Utf8Step {
  char32_t cp = 0;
  int length = 1;
  bool valid = false;
};
// Decodes the character at `offset`; an invalid or overlong sequence, a surrogate or a value
// past U+10FFFF gives valid false and length 1.
Utf8Step DecodeUtf8(std::string_view text, int offset);

// True for text that starts with a byte-order mark, or holds non-ASCII UTF-8 characters and few
// bytes that are not UTF-8: plain ASCII reads the same in both encodings.
bool LooksLikeUtf8(std::string_view text);

struct ConversionProblem {
  int line = 0;   // 1-based
  int column = 0; // 1-based, in characters
  std::string text;
};

struct Utf8Conversion {
  std::string sjis;
  // For each byte of sjis, the 1-based character column of the source line it came from.
  std::vector<int> columns;
  // For each byte of sjis, the line of the author's file it came from, where that is not the
  // line of sjis itself (a table's cells); empty otherwise.
  std::vector<int> lines;
  std::vector<ConversionProblem> problems;
};

Utf8Conversion ConvertUtf8Source(std::string_view utf8);

// One character to Shift-JIS as the import writes it: ASCII as it is, ¥ and ‾ as the PC-98's
// 5Ch and 7Eh, everything else by the character tables. Returns the byte count, 0 for none.
int EncodeForSource(char32_t cp, unsigned char out[2]);

} // namespace setkit
