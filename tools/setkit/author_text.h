// The text of a file an author brings to the import, read in its own encoding: UTF-8 with or
// without a byte-order mark, UTF-16 with one (a spreadsheet's "Unicode text"), or CP932, the
// Shift-JIS that Japanese Windows and its spreadsheets save by default.
#pragma once

#include "tools/setkit/utf8_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace setkit {

enum class Encoding { Detect, Utf8, Utf16, Cp932 };

// "utf-8", "utf8", "cp932", "shift_jis", "sjis", "windows-31j", "utf-16" in any case; false for
// a name setkit does not know.
bool ParseEncoding(std::string_view name, Encoding& encoding);
std::string EncodingName(Encoding encoding);

// A byte-order mark names the encoding; otherwise text that reads as UTF-8 is UTF-8 and any
// other text with bytes past ASCII is CP932.
Encoding DetectEncoding(std::string_view bytes);

struct AuthorText {
  Encoding encoding = Encoding::Utf8;
  std::string utf8; // without a byte-order mark
  // Bytes that are no character of the encoding, by line and character column; each stands
  // as "?" in utf8, so that what follows keeps its place.
  std::vector<ConversionProblem> problems;
};

// Decodes `bytes`; with `lf_line_ends` CR LF and a lone CR become LF, as a spreadsheet's rows
// may end either way.
AuthorText DecodeAuthorText(std::string_view bytes, Encoding encoding, bool lf_line_ends);

} // namespace setkit
