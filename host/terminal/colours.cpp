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

} // namespace

void AppendNumber(int v, std::string& out) {
  // Written for every colour and move of a frame: digits into a buffer, appended at once.
  char digits[12];
  char* end = digits + sizeof digits;
  char* start = PutDigits(v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v), end);
  if (v < 0) *--start = '-';
  out.append(start, static_cast<std::size_t>(end - start));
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

void AppendColourParameters(TermColour colour, bool background, ColourDepth depth,
                            std::string& out) {
  // Built back to front in a buffer, and appended at once: two of these go out for most cells.
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* at = end;
  if (depth == ColourDepth::Palette256) {
    at = PutDigits(colour & 0xFF, at);
    at -= 2;
    std::memcpy(at, "5;", 2);
  } else {
    for (int shift = 0; shift <= 16; shift += 8) {
      at = PutDigits(colour >> shift & 0xFF, at);
      *--at = ';';
    }
    *--at = '2';
  }
  at -= 3;
  std::memcpy(at, background ? "48;" : "38;", 3);
  out.append(at, static_cast<std::size_t>(end - at));
}

} // namespace host::terminal
