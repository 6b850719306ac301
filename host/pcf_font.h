// A bitmap font in the X11 PCF format (gzip-compressed or not), as Debian ships its fixed
// fonts. Only what a character-cell screen needs: each glyph's dots placed in a cell of up to
// 16 x 16, looked up by the font's own encoding (byte1 << 8 | byte2).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// One glyph in its cell: rows top to bottom, bit 15 the leftmost dot.
using GlyphRows = std::array<std::uint16_t, 16>;

class PcfFont {
public:
  // Reads the whole file. On failure returns false with a message naming the file; the font
  // is then empty. A damaged file never makes the reader look outside what it read.
  bool Load(const std::string& path, std::string& error);

  // The glyph of `code`, with the font's baseline on row `ascent` of the cell (the fonts used
  // here have ascent 14 in a 16-row cell); false when the font has no glyph for the code.
  bool Glyph(std::uint16_t code, GlyphRows& out) const;

  int GlyphCount() const { return static_cast<int>(glyphs_.size()); }
  int Ascent() const { return ascent_; }

private:
  std::vector<GlyphRows> glyphs_;    // each already placed in its cell
  std::vector<std::uint16_t> index_; // encoding -> glyph; 0xFFFF none
  int min_byte1_ = 0, max_byte1_ = -1, min_byte2_ = 0, max_byte2_ = -1;
  int ascent_ = 0;
};

} // namespace host
