#include "text/sjis.h"
#include "text/unicode.h"
#include "text/utf8.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

std::string Hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// Double-byte characters both ways: Shift-JIS -> JIS -> Unicode, and Unicode back to the same
// Shift-JIS, where `round_trip` says the reverse lands on this code.
struct DoubleByteCase {
  std::uint16_t sjis;
  std::uint16_t jis;
  char32_t cp;
  bool round_trip;
};

constexpr DoubleByteCase DoubleByteCases[] = {
    {0x8140, 0x2121, 0x3000, true},  // ideographic space, first code of row 1
    {0x82A0, 0x2422, 0x3042, true},  // あ, even row, trail without the 7Fh gap
    {0x8380, 0x2560, 0x30E0, true},  // ム, trail just past 7Fh
    {0x889F, 0x3021, 0x4E9C, true},  // 亜, first kanji
    {0x955C, 0x493D, 0x8868, true},  // 表, trail byte 5Ch
    {0xEAA4, 0x7426, 0x7199, true},  // 熙, last JIS X 0208 code
    {0x849F, 0x2821, 0x2500, false}, // JIS row 8 ─: shown, but box drawing goes to row 12
    {0x8740, 0x2D21, 0x2460, true},  // ① in NEC row 13
    {0x8790, 0x2D70, 0x2252, false}, // ≒ in row 13; its reverse is the row 2 code
    {0x8540, 0x2921, 0x0021, false}, // row 9 half-width '!'
    {0x857B, 0x295C, 0x00A5, false}, // row 9 yen
    {0x859E, 0x297E, 0x203E, false}, // row 9 overline
    {0x859F, 0x2A21, 0xFF61, false}, // row 10 half-width kana start
    {0x85DD, 0x2A5F, 0xFF9F, false}, // row 10 semi-voiced mark
    {0x85DE, 0x2A60, 0x30F0, false}, // row 10 ヰ, no half-width form in Unicode
    {0x85FC, 0x2A7E, 0x30DD, false}, // row 10 ポ, last cell
    {0x8640, 0x2B21, 0x0020, false}, // row 11 blank
    {0x8643, 0x2B24, 0x2500, false}, // row 11 half-width ─
    {0x8680, 0x2B60, 0x253C, false}, // row 11 ┼, past the 7Fh gap
    {0x868F, 0x2B6F, 0x254B, false}, // row 11 ╋
    {0x869E, 0x2B7E, 0x2010, false}, // row 11 dash
    {0x86A2, 0x2C24, 0x2500, true},  // row 12 ─
    {0x86ED, 0x2C6F, 0x254B, true},  // row 12 ╋
    {0x869F, 0x2C21, 0, false},      // row 12 blank cell
};

TEST(Charset, DoubleByteTable) {
  for (const DoubleByteCase& c : DoubleByteCases) {
    SCOPED_TRACE(Hex(c.sjis));
    std::uint8_t lead = c.sjis >> 8, trail = c.sjis & 0xFF;
    EXPECT_EQ(text::SjisToJis(lead, trail), c.jis);
    EXPECT_EQ(text::JisToSjis(c.jis), c.sjis);
    EXPECT_EQ(Hex(text::JisToUnicode(c.jis)), Hex(c.cp));
    if (c.round_trip) {
      std::uint8_t out[2] = {};
      ASSERT_EQ(text::UnicodeToSjis(c.cp, out), 2);
      EXPECT_EQ(out[0] << 8 | out[1], c.sjis);
    }
  }
}

TEST(Charset, ShiftJisJisArithmeticIsInverseOverAllRows) {
  for (int row = 1; row <= 94; ++row) {
    for (int cell = 1; cell <= 94; ++cell) {
      auto jis = static_cast<std::uint16_t>((row + 0x20) << 8 | (cell + 0x20));
      std::uint16_t sjis = text::JisToSjis(jis);
      ASSERT_TRUE(text::IsSjisLead(sjis >> 8)) << row << "," << cell;
      ASSERT_TRUE(text::IsSjisTrail(sjis & 0xFF)) << row << "," << cell;
      ASSERT_EQ(text::SjisToJis(sjis >> 8, sjis & 0xFF), jis);
    }
  }
}

TEST(Charset, InvalidCodes) {
  EXPECT_EQ(text::SjisToJis(0x81, 0x7F), 0); // 7Fh is no trail byte
  EXPECT_EQ(text::SjisToJis(0x81, 0x3F), 0);
  EXPECT_EQ(text::SjisToJis(0x41, 0x40), 0); // not a lead byte
  EXPECT_EQ(text::SjisToJis(0xF0, 0x40), 0); // past row 94
  EXPECT_EQ(text::JisToSjis(0x2020), 0);
  EXPECT_EQ(text::JisToSjis(0x7F21), 0);
  EXPECT_EQ(text::JisToUnicode(0), 0u);
  EXPECT_EQ(text::JisToUnicode(0x222F), 0u); // 81ADh, a gap in row 2
}

TEST(Charset, AnkTable) {
  struct {
    std::uint8_t code;
    char32_t cp;
  } cases[] = {
      {0x00, 0},      {0x0A, 0},      {0x1C, 0x2192}, {0x1F, 0x2193}, {0x20, 0x20},
      {0x41, 0x41},   {0x5C, 0x00A5}, {0x7E, 0x7E},   {0x7F, 0},      {0x80, 0x2581},
      {0x87, 0x2588}, {0x88, 0x258F}, {0x8F, 0x253C}, {0x95, 0x2500}, {0x96, 0x2502},
      {0x98, 0x250C}, {0x9B, 0x2518}, {0x9F, 0x256F}, {0xA0, 0},      {0xA1, 0xFF61},
      {0xB1, 0xFF71}, {0xDF, 0xFF9F}, {0xE0, 0x2550}, {0xE8, 0x2660}, {0xF1, 0x5186},
      {0xF7, 0x79D2}, {0xF8, 0},      {0xFC, 0x5C},   {0xFE, 0},      {0xFF, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.code));
    EXPECT_EQ(Hex(text::AnkToUnicode(c.code)), Hex(c.cp));
  }
}

TEST(Charset, UnicodeToShiftJisSingleBytesAndBoxes) {
  struct {
    char32_t cp;
    std::vector<std::uint8_t> sjis;
  } cases[] = {
      {0x41, {0x41}},
      {0x5C, {0x5C}},
      {0x00A5, {0x5C}},
      {0x203E, {0x7E}},
      {0xFF71, {0xB1}},
      {0x2502, {0x86, 0xA4}},
      {0x253C, {0x86, 0xDE}},
      {0xFF5E, {0x81, 0x60}},
      {0x301C, {0x81, 0x60}},
      {0x2212, {0x81, 0x7C}},
      {0x1F600, {}},
      {0x2550, {}}, // no double lines on the PC-98
      // Held in row 2 and in NEC row 13: the PC-98 shows only the second.
      {0x2252, {0x87, 0x90}},
      {0x2261, {0x87, 0x91}},
      {0x222B, {0x87, 0x92}},
      {0x221A, {0x87, 0x95}},
      {0x22A5, {0x87, 0x96}},
      {0x2220, {0x87, 0x97}},
      {0x2235, {0x87, 0x9A}},
      {0x2229, {0x87, 0x9B}},
      {0x222A, {0x87, 0x9C}},
      // Blank on the PC-98 wherever they are: the standard code stays.
      {0x2208, {0x81, 0xB8}},
      {0xFFE2, {0x81, 0xCA}},
      {0x582F, {0xEA, 0x9F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.cp));
    std::uint8_t out[2] = {};
    int n = text::UnicodeToSjis(c.cp, out);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + n), c.sjis);
  }
}

TEST(Charset, TheCodesThePc98LeavesBlank) {
  struct {
    std::uint16_t jis;
    bool blank;
  } cases[] = {
      {0x2221, false}, {0x222E, false}, {0x223A, true},  {0x227E, true},
      {0x2821, true},  {0x2840, true},  {0x2D21, false}, {0x3021, false},
      {0x7421, true},  {0x7426, true},  {0x7427, false}, {0x7420, false},
  };
  for (const auto& c : cases) EXPECT_EQ(text::BlankOnPc98(c.jis), c.blank) << Hex(c.jis);
}

TEST(Charset, Utf8) {
  struct {
    char32_t cp;
    const char* utf8;
  } cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xA5, "\xC2\xA5"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x3042, "\xE3\x81\x82"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xD800, "\xEF\xBF\xBD"}, // a surrogate cannot be encoded
      {0xDFFF, "\xEF\xBF\xBD"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    text::AppendUtf8(c.cp, out);
    EXPECT_EQ(out, std::string("x") + c.utf8) << Hex(c.cp);
    char bytes[text::MaxUtf8Bytes];
    EXPECT_EQ(std::string(bytes, text::EncodeUtf8(c.cp, bytes)), c.utf8) << Hex(c.cp);
  }
}

TEST(Charset, SjisToUtf8) {
  struct {
    const char* sjis;
    const char* utf8;
  } cases[] = {
      {"", ""},
      {"abc\\~\r\n", "abc\\~\r\n"},                     // text passes as typed, controls too
      {"\x96\xe2\x91\xe8", "\xE5\x95\x8F\xE9\xA1\x8C"}, // 問題
      {"\xb1\xb2", "\xEF\xBD\xB1\xEF\xBD\xB2"},         // ｱｲ
      {"\x86\xa2\x87\x40", "\xE2\x94\x80\xE2\x91\xA0"}, // ─①
      {"\x82", "\xEF\xBF\xBD"},                         // lone lead byte at the end
      {"\x82\n", "\xEF\xBF\xBD\n"},                     // broken pair keeps its line end
      {"\x82\x7f"
       "A",
       "\xEF\xBF\xBD\x7f"
       "A"},
      {"\x80\xa0\xfd", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xf0\x40x", "\xEF\xBF\xBDx"}, // a well-formed pair with no character is one U+FFFD
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::SjisToUtf8(c.sjis), c.utf8) << c.sjis;
  }
}

} // namespace
