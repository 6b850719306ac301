#include "tools/gt3/quantize.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gt3 {
namespace {

// Green counts most to the eye and blue least; these weights keep flat areas and skin tones
// on the colours a person would pick.
constexpr float WeightR = 2.0f, WeightG = 4.0f, WeightB = 3.0f;

struct Colour {
  float r, g, b;
};

Colour ToColour(Rgb c) {
  return {float(c.r), float(c.g), float(c.b)};
}

std::array<Colour, PaletteSize> PaletteColours() {
  std::array<Colour, PaletteSize> out{};
  for (int i = 0; i < PaletteSize; ++i) out[i] = ToColour(PaletteRgb(i));
  return out;
}

const std::array<Colour, PaletteSize>& Colours() {
  static const std::array<Colour, PaletteSize> colours = PaletteColours();
  return colours;
}

float Distance(Colour a, Colour b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return WeightR * dr * dr + WeightG * dg * dg + WeightB * db * db;
}

constexpr std::uint8_t Bayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// The pair of colours whose mix comes closest to c, and how much of the second it takes.
// Pairs far apart are penalised so that a pattern of two neighbours wins over a mix of
// black and white that averages out right but looks coarse.
std::uint8_t OrderedIndex(Colour c, int x, int y) {
  const auto& pal = Colours();
  float best = -1;
  int first = 0, second = 0;
  float share = 0;
  for (int i = 0; i < PaletteSize; ++i) {
    for (int j = i + 1; j < PaletteSize; ++j) {
      Colour a = pal[i], b = pal[j];
      Colour ab{b.r - a.r, b.g - a.g, b.b - a.b};
      float len = WeightR * ab.r * ab.r + WeightG * ab.g * ab.g + WeightB * ab.b * ab.b;
      float t = (WeightR * (c.r - a.r) * ab.r + WeightG * (c.g - a.g) * ab.g +
                 WeightB * (c.b - a.b) * ab.b) /
                len;
      t = std::clamp(t, 0.0f, 1.0f);
      Colour mix{a.r + t * ab.r, a.g + t * ab.g, a.b + t * ab.b};
      float cost = Distance(c, mix) + 0.03f * len * (std::abs(t - 0.5f) + 0.5f);
      if (best < 0 || cost < best) {
        best = cost;
        first = i;
        second = j;
        share = t;
      }
    }
  }
  float threshold = (Bayer8[y & 7][x & 7] + 0.5f) / 64.0f;
  return static_cast<std::uint8_t>(threshold < share ? second : first);
}

IndexImage Sized(const RgbImage& image) {
  IndexImage out;
  out.width = image.width;
  out.height = image.height;
  out.pixels.assign(image.pixels.size(), 0);
  return out;
}

IndexImage Diffuse(const RgbImage& image) {
  IndexImage out = Sized(image);
  const auto& pal = Colours();
  // Error carried into the current line and the next, one slot of margin either side.
  std::vector<Colour> here(image.width + 2, Colour{0, 0, 0});
  std::vector<Colour> next(image.width + 2, Colour{0, 0, 0});
  for (int y = 0; y < image.height; ++y) {
    std::fill(next.begin(), next.end(), Colour{0, 0, 0});
    for (int x = 0; x < image.width; ++x) {
      Rgb src = image.At(x, y);
      int exact = ExactPaletteIndex(src);
      if (exact >= 0) {
        // Drawn in the palette on purpose: keep it, and let no error leak into flat areas.
        out.At(x, y) = static_cast<std::uint8_t>(exact);
        continue;
      }
      Colour e = here[x + 1];
      Colour want{std::clamp(src.r + e.r, 0.0f, 255.0f), std::clamp(src.g + e.g, 0.0f, 255.0f),
                  std::clamp(src.b + e.b, 0.0f, 255.0f)};
      int index = NearestPaletteIndex(want.r, want.g, want.b);
      out.At(x, y) = static_cast<std::uint8_t>(index);
      Colour err{want.r - pal[index].r, want.g - pal[index].g, want.b - pal[index].b};
      auto spread = [&err](Colour& slot, float part) {
        slot.r += err.r * part;
        slot.g += err.g * part;
        slot.b += err.b * part;
      };
      spread(here[x + 2], 7.0f / 16);
      spread(next[x], 3.0f / 16);
      spread(next[x + 1], 5.0f / 16);
      spread(next[x + 2], 1.0f / 16);
    }
    std::swap(here, next);
  }
  return out;
}

} // namespace

int NearestPaletteIndex(float r, float g, float b) {
  const auto& pal = Colours();
  int best = 0;
  float best_distance = Distance(Colour{r, g, b}, pal[0]);
  for (int i = 1; i < PaletteSize; ++i) {
    float d = Distance(Colour{r, g, b}, pal[i]);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

IndexImage Quantize(const RgbImage& image, Dither dither) {
  if (dither == Dither::Diffusion) return Diffuse(image);
  IndexImage out = Sized(image);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      Rgb src = image.At(x, y);
      int exact = ExactPaletteIndex(src);
      if (exact >= 0) {
        out.At(x, y) = static_cast<std::uint8_t>(exact);
      } else if (dither == Dither::Ordered) {
        out.At(x, y) = OrderedIndex(ToColour(src), x, y);
      } else {
        out.At(x, y) = static_cast<std::uint8_t>(NearestPaletteIndex(src.r, src.g, src.b));
      }
    }
  }
  return out;
}

RgbImage Expand(const IndexImage& image) {
  RgbImage out;
  out.width = image.width;
  out.height = image.height;
  out.pixels.resize(image.pixels.size());
  for (std::size_t i = 0; i < image.pixels.size(); ++i) out.pixels[i] = PaletteRgb(image.pixels[i]);
  return out;
}

} // namespace gt3
