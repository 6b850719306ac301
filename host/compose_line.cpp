// Eight dots at a time: the 8 dots of a plane byte are one raster of one text cell, 24 bytes of
// RGB that are built in three 64-bit words and stored once. Graphics dots go two at a time
// through a table of pixel pairs made from the palette; text dots replace them through a mask
// of the glyph's raster.
// Thirty-two at a time (x86 with AVX2, checked when the program runs): each dot's colour number
// is gathered from the four planes by comparing with one bit per lane, looked up in the
// palette's three channels by a byte shuffle, and the channels interleaved into RGB by more.
#include "host/compose_line.h"

#include "host/compose.h"
#include "host/plane_pairs.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PALISANDER_COMPOSE_AVX2 1
#endif

namespace host {
namespace {

constexpr int CellWidth = 8;

// 8 dots of RGB, first dot in the lowest bytes of word 0.
struct Dots8 {
  std::uint64_t w[3];
};

void Store(std::uint8_t* out, const Dots8& d) {
  for (int i = 0; i < 3; ++i) {
    std::uint64_t w = d.w[i];
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    std::memcpy(out + 8 * i, &w, 8);
  }
}

// For a glyph raster, the bytes of its set dots in the three words.
constexpr std::array<Dots8, 256> DotMasks = [] {
  std::array<Dots8, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int x = 0; x < CellWidth; ++x)
      if (v & (0x80 >> x))
        for (int b = 3 * x; b < 3 * x + 3; ++b) t[v].w[b / 8] |= std::uint64_t{0xFF} << (b % 8 * 8);
  return t;
}();

Dots8 Repeat(const std::uint8_t rgb[3]) {
  Dots8 d{};
  for (int b = 0; b < 24; ++b) d.w[b / 8] |= std::uint64_t{rgb[b % 3]} << (b % 8 * 8);
  return d;
}

const std::array<Dots8, 8> TextColourDots = [] {
  std::array<Dots8, 8> t{};
  for (int c = 0; c < 8; ++c) {
    std::uint8_t colour[3];
    TextColour(static_cast<std::uint8_t>(c << 5), colour);
    t[c] = Repeat(colour);
  }
  return t;
}();

#ifdef PALISANDER_COMPOSE_AVX2

// For output byte k of the 48 that sixteen dots make, the dot it comes from when it is of
// channel `channel` (k % 3), else a lane the shuffle clears; twice, for both halves of a
// register.
constexpr std::array<std::array<std::uint8_t, 32>, 3> Interleave(int channel) {
  std::array<std::array<std::uint8_t, 32>, 3> t{};
  for (int k = 0; k < 48; ++k)
    t[k / 16][k % 16] = t[k / 16][16 + k % 16] =
        k % 3 == channel ? static_cast<std::uint8_t>(k / 3) : 0x80;
  return t;
}
constexpr auto InterleaveRed = Interleave(0), InterleaveGreen = Interleave(1),
               InterleaveBlue = Interleave(2);

#define PALISANDER_AVX2 __attribute__((target("avx2")))

PALISANDER_AVX2 __m256i Load32(const std::uint8_t* bytes) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// Sixteen bytes in both halves of a register.
PALISANDER_AVX2 __m256i Load16Twice(const std::uint8_t* bytes) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// The lanes whose dot is set in their byte: lane l tests dot l % 8.
PALISANDER_AVX2 __m256i DotsSet(__m256i bytes) {
  const __m256i bit = _mm256_setr_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1,
                                       -128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
  return _mm256_cmpeq_epi8(_mm256_and_si256(bytes, bit), bit);
}

// One channel of the dots: the graphics colour's level, or the text's where it has a dot.
PALISANDER_AVX2 __m256i Channel(__m256i levels, __m256i index, __m256i text, __m256i cell) {
  return _mm256_or_si256(_mm256_andnot_si256(text, _mm256_shuffle_epi8(levels, index)),
                         _mm256_and_si256(text, cell));
}

// Part `part` of the 48 bytes of RGB each half of the registers makes, the lower half's at
// `out`, the upper half's 48 bytes on.
PALISANDER_AVX2 void StoreRgb(std::uint8_t* out, __m256i r, __m256i g, __m256i b, int part) {
  __m256i v =
      _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(r, Load32(InterleaveRed[part].data())),
                                      _mm256_shuffle_epi8(g, Load32(InterleaveGreen[part].data()))),
                      _mm256_shuffle_epi8(b, Load32(InterleaveBlue[part].data())));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * part), _mm256_castsi256_si128(v));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 48 + 16 * part),
                   _mm256_extracti128_si256(v, 1));
}

// Thirty-two dots at a time: the lower half of the registers takes two cells, the upper half
// the next two.
PALISANDER_AVX2 void ComposeWide(const LineInput& line, const std::uint8_t (&channels)[3][16],
                                 std::uint8_t* rgb) {
  const __m256i red = Load16Twice(channels[0]), green = Load16Twice(channels[1]),
                blue = Load16Twice(channels[2]);
  // A text colour number's channels, as the eight colours have them (0 or 255).
  static constexpr std::uint8_t TextRed[16] = {0, 0, 255, 255, 0, 0, 255, 255};
  static constexpr std::uint8_t TextGreen[16] = {0, 0, 0, 0, 255, 255, 255, 255};
  static constexpr std::uint8_t TextBlue[16] = {0, 255, 0, 255, 0, 255, 0, 255};
  const __m256i text_red = Load16Twice(TextRed), text_green = Load16Twice(TextGreen),
                text_blue = Load16Twice(TextBlue);
  const __m256i four = _mm256_set1_epi8(4);

  for (int unit = 0; unit < LineUnits; unit += 16) {
    __m256i planes[4];
    for (int p = 0; p < 4; ++p) planes[p] = Load16Twice(line.planes[p] + unit);
    const __m256i colours = Load16Twice(line.colours + unit);
    const __m256i cell_red = _mm256_shuffle_epi8(text_red, colours);
    const __m256i cell_green = _mm256_shuffle_epi8(text_green, colours);
    const __m256i cell_blue = _mm256_shuffle_epi8(text_blue, colours);
    __m256i pick = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                    2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    // The raster's byte of each cell of the pairs in the two halves.
    const __m256i raster =
        _mm256_add_epi8(_mm256_set1_epi8(static_cast<char>(line.raster)),
                        _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8, 8, 8, 8, 0, 0, 0, 0,
                                         0, 0, 0, 0, 8, 8, 8, 8, 8, 8, 8, 8));
    for (int step = 0; step < 4; ++step, pick = _mm256_add_epi8(pick, four), rgb += 96) {
      const __m256i dots = Load32((*line.dots)[unit / 2 + 2 * step]);
      __m256i index = _mm256_setzero_si256();
      for (int p = 0; p < 4; ++p)
        index =
            _mm256_or_si256(index, _mm256_and_si256(DotsSet(_mm256_shuffle_epi8(planes[p], pick)),
                                                    _mm256_set1_epi8(static_cast<char>(1 << p))));
      const __m256i text = DotsSet(_mm256_shuffle_epi8(dots, raster));
      const __m256i r = Channel(red, index, text, _mm256_shuffle_epi8(cell_red, pick));
      const __m256i g = Channel(green, index, text, _mm256_shuffle_epi8(cell_green, pick));
      const __m256i b = Channel(blue, index, text, _mm256_shuffle_epi8(cell_blue, pick));
      for (int part = 0; part < 3; ++part) StoreRgb(rgb, r, g, b, part);
    }
  }
}

#endif

} // namespace

LineComposer::LineComposer(const std::uint8_t (&palette)[16][3], bool vector)
    : vector_(vector && VectorAvailable()) {
  std::uint64_t colours[16];
  for (int i = 0; i < 16; ++i) {
    colours[i] = std::uint64_t{palette[i][0]} | std::uint64_t{palette[i][1]} << 8 |
                 std::uint64_t{palette[i][2]} << 16;
    for (int c = 0; c < 3; ++c) channels_[c][i] = palette[i][c];
  }
  for (int i = 0; i < 256; ++i) {
    pairs_[i] = colours[LeftOfPair(i)] | colours[RightOfPair(i)] << 24;
  }
}

bool LineComposer::VectorAvailable() {
#ifdef PALISANDER_COMPOSE_AVX2
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

void LineComposer::Compose(const LineInput& line, std::uint8_t* rgb) const {
#ifdef PALISANDER_COMPOSE_AVX2
  if (vector_) {
    ComposeWide(line, channels_, rgb);
    return;
  }
#endif
  ComposeEight(line, rgb);
}

void LineComposer::ComposeEight(const LineInput& line, std::uint8_t* rgb) const {
  for (int unit = 0; unit < LineUnits; ++unit, rgb += 3 * CellWidth) {
    std::uint32_t x = PairIndices(line.planes[0][unit], line.planes[1][unit], line.planes[2][unit],
                                  line.planes[3][unit]);
    std::uint64_t a = pairs_[x & 0xFF], b = pairs_[x >> 8 & 0xFF], c = pairs_[x >> 16 & 0xFF],
                  d = pairs_[x >> 24];
    Dots8 dots{{a | b << 48, b >> 16 | c << 32, c >> 32 | d << 16}};
    // A raster without dots has an empty mask: no branch to mispredict.
    const Dots8& mask = DotMasks[(*line.dots)[unit / 2][(unit & 1) * 8 + line.raster]];
    const Dots8& colour = TextColourDots[line.colours[unit] & 7];
    for (int i = 0; i < 3; ++i) dots.w[i] ^= (dots.w[i] ^ colour.w[i]) & mask.w[i];
    Store(rgb, dots);
  }
}

} // namespace host
