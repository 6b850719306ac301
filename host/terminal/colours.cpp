#include "host/terminal/colours.h"

#include <array>
#include <cstring>

namespace host::terminal {
namespace {

constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int CubeFirst = 16;
constexpr int GreyFirst = 232; // 24 greys, 8 + 10 * i
constexpr int GreyCount = 24;

constexpr int Abs(int v) {
  return v < 0 ? -v : v;
}

// For each level of a channel, its nearest cube step (the lower of two as near) and the
// square of how far that step is: a colour is looked up for every cell of every frame.
struct CubeStep {
  std::uint8_t step;
  std::uint16_t square;
};
constexpr std::array<CubeStep, 256> CubeSteps = [] {
  std::array<CubeStep, 256> t{};
  for (int v = 0; v < 256; ++v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (Abs(v - CubeLevels[i]) < Abs(v - CubeLevels[best])) best = i;
    int d = v - CubeLevels[best];
    t[v] = {static_cast<std::uint8_t>(best), static_cast<std::uint16_t>(d * d)};
  }
  return t;
}();

int Distance(int r, int g, int b, int r2, int g2, int b2) {
  return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

// `v`'s digits ending at `end`; returns where they start.
char* PutDigits(unsigned v, char* end) {
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  return end;
}

// A level of 0 to 255 in decimal at `at`; returns its end.
char* PutLevel(unsigned v, char* at) {
  if (v >= 100) *at++ = static_cast<char>('0' + v / 100);
  if (v >= 10) *at++ = static_cast<char>('0' + v / 10 % 10);
  *at++ = static_cast<char>('0' + v % 10);
  return at;
}

} // namespace

char* PutNumber(int v, char* at) {
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  if (v < 0) *at++ = '-';
  int n = 1;
  for (unsigned rest = u / 10; rest; rest /= 10) ++n;
  PutDigits(u, at + n);
  return at + n;
}

void AppendNumber(int v, std::string& out) {
  // Written for every colour and move of a frame: digits into a buffer, appended at once.
  char digits[MaxNumberBytes];
  out.append(digits, static_cast<std::size_t>(PutNumber(v, digits) - digits));
}

ColourDepth ChooseColourDepth(const char* colorterm) {
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourDepth::TrueColour;
  return ColourDepth::Palette256;
}

int NearestPaletteIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const CubeStep &sr = CubeSteps[r], &sg = CubeSteps[g], &sb = CubeSteps[b];
  int cube = CubeFirst + 36 * sr.step + 6 * sg.step + sb.step;
  int cube_distance = sr.square + sg.square + sb.square;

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

char* PutColourParameters(TermColour colour, bool background, ColourDepth depth, char* at) {
  *at++ = background ? '4' : '3';
  *at++ = '8';
  *at++ = ';';
  if (depth == ColourDepth::Palette256) {
    *at++ = '5';
    *at++ = ';';
    return PutLevel(colour & 0xFF, at);
  }
  *at++ = '2';
  for (int shift = 16; shift >= 0; shift -= 8) {
    *at++ = ';';
    at = PutLevel(colour >> shift & 0xFF, at);
  }
  return at;
}

void AppendColourParameters(TermColour colour, bool background, ColourDepth depth,
                            std::string& out) {
  char buffer[MaxColourParameters];
  out.append(buffer, static_cast<std::size_t>(
                         PutColourParameters(colour, background, depth, buffer) - buffer));
}

} // namespace host::terminal
