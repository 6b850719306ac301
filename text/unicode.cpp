// The PC-98's characters in Unicode. The standard JIS rows (and NEC row 13, which Windows adopted)
// come from the C library's CP932 converter, read once into a table; NEC rows 9 to 12, which no
// converter knows, come from the PC-98's own character ROM as tabulated below.
#include "text/unicode.h"

#include "text/sjis.h"

#include <algorithm>
#include <array>
#include <iconv.h>
#include <vector>

namespace text {

namespace {

constexpr int JisRows = 94;
constexpr int JisCellsPerRow = 94;

int JisIndex(int row, int cell) {
  return (row - 1) * JisCellsPerRow + (cell - 1);
}

// Row 10, cells 60h-7Eh: kana the ROM draws half-width for which Unicode has only the
// full-width form.
constexpr char16_t Row10Kana[31] = {0x30F0, 0x30F1, 0x30EE, 0x30F5, 0x30F6, 0x30F4, 0x30AC, 0x30AE,
                                    0x30B0, 0x30B2, 0x30B4, 0x30B6, 0x30B8, 0x30BA, 0x30BC, 0x30BE,
                                    0x30C0, 0x30C2, 0x30C5, 0x30C7, 0x30C9, 0x30D0, 0x30D1, 0x30D3,
                                    0x30D4, 0x30D6, 0x30D7, 0x30D9, 0x30DA, 0x30DC, 0x30DD};

// Row 11, cells 70h-7Eh: quote marks, brackets and a dash.
constexpr char16_t Row11Marks[15] = {0x2019, 0x201D, 0x2018, 0x201C, 0x3014, 0x3015, 0x3008, 0x3009,
                                     0x300A, 0x300B, 0x300E, 0x300F, 0x3010, 0x3011, 0x2010};

constexpr char32_t BoxDrawingFirst = 0x2500;
constexpr int BoxDrawingCount = 0x4C; // U+2500..U+254B, light and heavy pieces
constexpr int BoxDrawingFirstCell = 0x24;

char32_t NecRowToUnicode(int row, int cell) {
  switch (row) {
  case 9: // half-width ASCII in its JIS-Roman form
    if (cell == 0x5C) return 0x00A5;
    if (cell == 0x7E) return 0x203E;
    return static_cast<char32_t>(cell);
  case 10: // half-width katakana
    if (cell <= 0x5F) return 0xFF61 + static_cast<char32_t>(cell - 0x21);
    return Row10Kana[cell - 0x60];
  case 11: // half-width box drawing and marks
    if (cell == 0x21) return 0x0020;
    if (cell == 0x22) return 0x301D;
    if (cell == 0x23) return 0x301F;
    if (cell < BoxDrawingFirstCell + BoxDrawingCount)
      return BoxDrawingFirst + static_cast<char32_t>(cell - BoxDrawingFirstCell);
    return Row11Marks[cell - 0x70];
  case 12: // full-width box drawing; the cells around it are blank
    if (cell >= BoxDrawingFirstCell && cell < BoxDrawingFirstCell + BoxDrawingCount)
      return BoxDrawingFirst + static_cast<char32_t>(cell - BoxDrawingFirstCell);
    return 0;
  default:
    return 0;
  }
}

bool IsNecRow(int row) {
  return row >= 9 && row <= 12;
}

char32_t DecodeCp932(iconv_t cd, std::uint8_t lead, std::uint8_t trail) {
  char in_bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out_bytes[8] = {};
  char* in = in_bytes;
  char* out = reinterpret_cast<char*>(out_bytes);
  size_t in_left = 2, out_left = sizeof out_bytes;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) || in_left != 0 ||
      sizeof out_bytes - out_left != 4)
    return 0; // no character, or one that decodes to more than one code point
  return static_cast<char32_t>(out_bytes[0] | out_bytes[1] << 8 | out_bytes[2] << 16 |
                               out_bytes[3] << 24);
}

struct ReverseEntry {
  char32_t cp;
  std::uint16_t sjis;
};

class JisTables {
public:
  JisTables() {
    for (int row = 1; row <= JisRows; ++row)
      for (int cell = 1; cell <= JisCellsPerRow; ++cell)
        if (IsNecRow(row)) forward_[JisIndex(row, cell)] = NecRowToUnicode(row, cell + 0x20);

    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
      for (int row = 1; row <= JisRows; ++row) {
        if (IsNecRow(row)) continue;
        for (int cell = 1; cell <= JisCellsPerRow; ++cell) {
          std::uint16_t sjis =
              JisToSjis(static_cast<std::uint16_t>((row + 0x20) << 8 | (cell + 0x20)));
          forward_[JisIndex(row, cell)] = DecodeCp932(cd, static_cast<std::uint8_t>(sjis >> 8),
                                                      static_cast<std::uint8_t>(sjis & 0xFF));
        }
      }
      iconv_close(cd);
    }

    // The reverse takes the standard rows only (the NEC half-width rows duplicate single-byte
    // characters, and box drawing goes to row 12 by rule); where CP932 holds a character twice,
    // a code every PC-98 shows wins over one it leaves blank or only an optional ROM holds, and
    // then the lower code, which is the standard row before the NEC and IBM additions.
    for (int row = 1; row <= JisRows; ++row) {
      if (IsNecRow(row)) continue;
      for (int cell = 1; cell <= JisCellsPerRow; ++cell) {
        char32_t cp = forward_[JisIndex(row, cell)];
        if (cp == 0) continue;
        reverse_.push_back(
            {cp, JisToSjis(static_cast<std::uint16_t>((row + 0x20) << 8 | (cell + 0x20)))});
      }
    }
    // Blank on the PC-98, or held only by an optional ROM (rows 85 on).
    auto blank = [](const ReverseEntry& e) {
      std::uint16_t jis = SjisToJis(static_cast<std::uint8_t>(e.sjis >> 8),
                                    static_cast<std::uint8_t>(e.sjis & 0xFF));
      return BlankOnPc98(jis) || (jis >> 8) - 0x20 >= 85;
    };
    // Shift-JIS codes rise with the JIS row and cell, so the last key is the order they were
    // listed in.
    std::sort(reverse_.begin(), reverse_.end(), [&](const ReverseEntry& a, const ReverseEntry& b) {
      if (a.cp != b.cp) return a.cp < b.cp;
      if (blank(a) != blank(b)) return blank(b);
      return a.sjis < b.sjis;
    });
  }

  char32_t Forward(int row, int cell) const { return forward_[JisIndex(row, cell)]; }

  std::uint16_t Reverse(char32_t cp) const {
    auto it = std::lower_bound(reverse_.begin(), reverse_.end(), cp,
                               [](const ReverseEntry& e, char32_t c) { return e.cp < c; });
    return it != reverse_.end() && it->cp == cp ? it->sjis : 0;
  }

private:
  std::array<char32_t, JisRows * JisCellsPerRow> forward_{};
  std::vector<ReverseEntry> reverse_;
};

const JisTables& Tables();

} // namespace

bool BlankOnPc98(std::uint16_t jis) {
  int row = (jis >> 8) - 0x20, cell = jis & 0xFF;
  return row == 8 || (row == 2 && cell >= 0x3A && cell <= 0x7E) || (jis >= 0x7421 && jis <= 0x7426);
}

namespace {

const JisTables& Tables() {
  static const JisTables tables; // built once, on first use; thread-safe initialisation
  return tables;
}

// ANK ROM codes 80h-9Fh: block elements and light box pieces.
constexpr char16_t AnkGraphicLow[32] = {
    0x2581, 0x2582, 0x2583, 0x2584, 0x2585, 0x2586, 0x2587, 0x2588, // lower eighths
    0x258F, 0x258E, 0x258D, 0x258C, 0x258B, 0x258A, 0x2589,         // left eighths
    0x253C, 0x2534, 0x252C, 0x2524, 0x251C, 0x2594, 0x2500, 0x2502, 0x2595,
    0x250C, 0x2510, 0x2514, 0x2518, 0x256D, 0x256E, 0x2570, 0x256F};

// ANK ROM codes E0h-FFh; 0 where the ROM cell is blank.
constexpr char16_t AnkGraphicHigh[32] = {
    0x2550, 0x255E, 0x256A, 0x2561, 0x25E2, 0x25E3, 0x25E5, 0x25E4, 0x2660, 0x2665, 0x2666,
    0x2663, 0x25CF, 0x25CB, 0x2571, 0x2572, 0x2573, 0x5186, 0x5E74, 0x6708, 0x65E5, 0x6642,
    0x5206, 0x79D2, 0,      0,      0,      0,      0x005C, 0,      0,      0};

// Characters that other Shift-JIS decoders give for codes CP932 reads otherwise (the JIS forms
// of the wave dash, double bar, minus, dash and the Latin-1 signs): text typed on another
// system still finds its code.
constexpr ReverseEntry JisAlternates[] = {
    {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00AC, 0x81CA}, {0x2014, 0x815C},
    {0x2016, 0x8161}, {0x2212, 0x817C}, {0x301C, 0x8160},
};

} // namespace

char32_t JisToUnicode(std::uint16_t jis) {
  int row = (jis >> 8) - 0x20, cell = (jis & 0xFF) - 0x20;
  if (row < 1 || row > JisRows || cell < 1 || cell > JisCellsPerRow) return 0;
  return Tables().Forward(row, cell);
}

char32_t AnkToUnicode(std::uint8_t code) {
  switch (code) {
  case 0x1C:
    return 0x2192;
  case 0x1D:
    return 0x2190;
  case 0x1E:
    return 0x2191;
  case 0x1F:
    return 0x2193;
  case 0x5C:
    return 0x00A5; // the ROM's JIS-Roman yen sign
  default:
    break;
  }
  if (code < 0x20 || code == 0x7F || code == 0xA0) return 0;
  if (code < 0x7F) return code;
  if (code < 0xA0) return AnkGraphicLow[code - 0x80];
  if (code < 0xE0) return 0xFF61 + static_cast<char32_t>(code - 0xA1);
  return AnkGraphicHigh[code - 0xE0];
}

int UnicodeToSjis(char32_t cp, std::uint8_t out[2]) {
  if (cp < 0x80) {
    out[0] = static_cast<std::uint8_t>(cp);
    return 1;
  }
  if (cp == 0x00A5) {
    out[0] = 0x5C;
    return 1;
  }
  if (cp == 0x203E) {
    out[0] = 0x7E;
    return 1;
  }
  if (cp >= 0xFF61 && cp <= 0xFF9F) {
    out[0] = static_cast<std::uint8_t>(0xA1 + (cp - 0xFF61));
    return 1;
  }
  // JIS row 8 is blank on the PC-98: box drawing goes to the NEC row.
  if (cp >= BoxDrawingFirst && cp < BoxDrawingFirst + BoxDrawingCount) {
    out[0] = 0x86;
    out[1] = static_cast<std::uint8_t>(0xA2 + (cp - BoxDrawingFirst));
    return 2;
  }
  std::uint16_t sjis = Tables().Reverse(cp);
  for (const ReverseEntry& alt : JisAlternates)
    if (sjis == 0 && alt.cp == cp) sjis = alt.sjis;
  if (sjis == 0) return 0;
  out[0] = static_cast<std::uint8_t>(sjis >> 8);
  out[1] = static_cast<std::uint8_t>(sjis & 0xFF);
  return 2;
}

} // namespace text
