// How the converter turns its source into a question file: every line read (at most 127 bytes
// and the zero that ends the read) takes one row of its buffer, and each row becomes the
// stored bytes ForgeRow gives for it.
#pragma once

#include <cstdint>

inline constexpr int ForgeRows = 256;    // source rows converted; later lines are ignored
inline constexpr int ForgeRowSize = 128; // a line read takes at most 127 bytes and its zero

// The stored bytes of one row: each byte scrambled up to the row's first line feed, which
// becomes a terminator and ends the row; a row without one goes out whole, so its zero bytes
// become terminators too. Returns the count of bytes put in out.
int ForgeRow(const char (&row)[ForgeRowSize], std::uint8_t (&out)[ForgeRowSize]);
