#include "host/terminal/colours.h"

#include <cstdlib>
#include <cstring>

namespace host::terminal {
namespace {

constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int CubeFirst = 16;
constexpr int GreyFirst = 232; // 24 greys, 8 + 10 * i
constexpr int GreyCount = 24;

int NearestCubeStep(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(v - CubeLevels[i]) < std::abs(v - CubeLevels[best])) best = i;
  return best;
}

int Distance(int r, int g, int b, int r2, int g2, int b2) {
  return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

} // namespace

void AppendNumber(int v, std::string& out) {
  // Written for every colour and move of a frame: digits into a buffer, no string made.
  char digits[12];
  int n = 0;
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0) out += '-';
  while (n > 0) out += digits[--n];
}

ColourDepth ChooseColourDepth(const char* colorterm) {
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourDepth::TrueColour;
  return ColourDepth::Palette256;
}

int NearestPaletteIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  int cr = NearestCubeStep(r), cg = NearestCubeStep(g), cb = NearestCubeStep(b);
  int cube = CubeFirst + 36 * cr + 6 * cg + cb;
  int cube_distance = Distance(r, g, b, CubeLevels[cr], CubeLevels[cg], CubeLevels[cb]);

  int mean = (r + g + b) / 3;
  int step = (mean - 8 + 5) / 10;
  if (step < 0) step = 0;
  if (step >= GreyCount) step = GreyCount - 1;
  int level = 8 + 10 * step;
  int grey_distance = Distance(r, g, b, level, level, level);
  return grey_distance < cube_distance ? GreyFirst + step : cube;
}

TermColour MakeTermColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, ColourDepth depth) {
  if (depth == ColourDepth::Palette256)
    return static_cast<TermColour>(NearestPaletteIndex(r, g, b));
  return static_cast<TermColour>(r) << 16 | static_cast<TermColour>(g) << 8 | b;
}

void AppendColourParameters(TermColour colour, bool background, ColourDepth depth,
                            std::string& out) {
  out += background ? "48;" : "38;";
  if (depth == ColourDepth::Palette256) {
    out += "5;";
    AppendNumber(static_cast<int>(colour & 0xFF), out);
    return;
  }
  out += "2;";
  AppendNumber(static_cast<int>(colour >> 16 & 0xFF), out);
  out += ';';
  AppendNumber(static_cast<int>(colour >> 8 & 0xFF), out);
  out += ';';
  AppendNumber(static_cast<int>(colour & 0xFF), out);
}

} // namespace host::terminal
