// UTF-8, the encoding of terminals, host files and author sources.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Surrogates and values past U+10FFFF are written as U+FFFD.
void AppendUtf8(char32_t cp, std::string& out);
// The same into `out`, which has room for the longest form (MaxUtf8Bytes); returns the bytes
// written.
constexpr int MaxUtf8Bytes = 4;
int EncodeUtf8(char32_t cp, char* out);

// Decodes Shift-JIS text for a UTF-8 terminal or file; a byte that starts no valid character
// becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);
// The same, added to the end of `out`.
void AppendSjisAsUtf8(std::string_view sjis, std::string& out);

} // namespace text
