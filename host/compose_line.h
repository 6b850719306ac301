// One raster line of the screen, 640 dots: the graphics planes' bytes through the palette, with
// the text's dots over them in their cells' colours. Composition goes line by line so that the
// same line can be made eight dots at a time or, where the processor has byte shuffles, sixteen.
#pragma once

#include <cstdint>

namespace host {

inline constexpr int LineUnits = 80; // plane bytes, text cells, 8 dots each

// A row of text's dots, for eight of its rasters: per pair of cells, the first cell's dots on
// those rasters, then the second's (bit 7 the left dot). Pairs of cells, eight rasters at a
// time, are what the shuffles take in one register.
using TextDots = std::uint8_t[LineUnits / 2][16];

struct LineInput {
  const std::uint8_t* planes[4]; // the line's LineUnits bytes of planes B, R, G, E
  const TextDots* dots;          // the text's dots on this line's eight rasters
  int raster;                    // which of the eight this line is
  const std::uint8_t* colours;   // per cell, its text colour: attribute bits 7-5 as 0-7
};

class LineComposer {
public:
  // `palette` holds the 16 graphics colours as RGB; `vector` asks for the byte-shuffle form,
  // which is taken only where the processor has it.
  LineComposer(const std::uint8_t (&palette)[16][3], bool vector);

  // Whether this processor runs the byte-shuffle form.
  static bool VectorAvailable();

  // Writes the line's 640 dots as RGB, LineUnits * 24 bytes.
  void Compose(const LineInput& line, std::uint8_t* rgb) const;

private:
  void ComposeEight(const LineInput& line, std::uint8_t* rgb) const;

  std::uint64_t pairs_[256];     // two dots' RGB in the low 48 bits, for every pair index
  std::uint8_t channels_[3][16]; // the palette's red, green and blue levels
  bool vector_;
};

} // namespace host
