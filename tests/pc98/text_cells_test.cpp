#include "pc98/text_cells.h"
#include "text/sjis.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

using namespace pc98;

namespace {

struct SjisCase {
  std::uint8_t lead, trail;
  CellPair cells;
};

TEST(TextCells, ShiftJisToCells) {
  const SjisCase cases[] = {
      {0x81, 0x40, {0x2101, 0x2181, 2}}, // ideographic space, JIS 2121h
      {0x88, 0x9F, {0x2110, 0x2190, 2}}, // first level-1 kanji, trail past 9Eh
      {0x82, 0xA0, {0x2204, 0x2284, 2}}, // hiragana a
      {0x86, 0xA2, {0x240C, 0x248C, 2}}, // NEC box drawing: full width
      {0xEA, 0xA4, {0x2654, 0x26D4, 2}}, // last JIS row, lead beyond E0h
      {0x81, 0x80, {0x6001, 0x6081, 2}}, // trail just past the 7Fh gap
      {0x85, 0x40, {0x2109, 0, 1}},      // row 9: one cell
      {0x85, 0x9F, {0x210A, 0, 1}},      // row 10
      {0x86, 0x9E, {0x7E0B, 0, 1}},      // end of row 11
  };
  for (const SjisCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.lead) << int(c.trail));
    CellPair got = SjisCells(c.lead, c.trail);
    EXPECT_EQ(got.width, c.cells.width);
    EXPECT_EQ(got.left, c.cells.left);
    if (c.cells.width == 2) {
      EXPECT_EQ(got.right, c.cells.right);
    }
  }
}

TEST(TextCells, InvalidPairsHaveNoCells) {
  const std::uint8_t pairs[][2] = {
      {0x81, 0x7F}, // the gap in the trail bytes
      {0x81, 0x3F}, // below the trail range
      {0x81, 0xFD}, // above it
      {0xF0, 0x40}, // lead past JIS row 94
      {0x41, 0x42}, // not a lead byte
      {0xA0, 0x40}, // between the lead ranges
  };
  for (const auto& p : pairs) EXPECT_EQ(SjisCells(p[0], p[1]).width, 0) << std::hex << int(p[0]);
}

// Every valid double-byte code comes back from its cells unchanged.
TEST(TextCells, EveryCodeRoundTrips) {
  for (int lead = 0; lead < 0x100; ++lead) {
    for (int trail = 0; trail < 0x100; ++trail) {
      CellPair c = SjisCells(std::uint8_t(lead), std::uint8_t(trail));
      if (c.width == 0) continue;
      std::uint16_t row[2] = {c.left, c.right};
      CellChar back = ReadCell(row, c.width, 0);
      ASSERT_EQ(back.width, c.width) << std::hex << lead << trail;
      ASSERT_EQ(text::JisToSjis(back.code), lead << 8 | trail);
    }
  }
}

TEST(TextCells, StrayHalvesReadAsBlanks) {
  const std::uint16_t wide = SjisCells(0x88, 0x9F).left;
  struct Case {
    const char* what;
    std::uint16_t row[3];
    const char* sjis;
  } cases[] = {
      {"pair", {'a', wide, std::uint16_t(wide | 0x80)}, "a\x88\x9F"},
      {"left at the row's end", {'a', 'b', wide}, "ab "},
      {"right on its own", {std::uint16_t(wide | 0x80), 'b', 'c'}, " bc"},
      {"left before another word", {wide, 'b', 'c'}, " bc"},
      {"left before another right", {wide, 0x2181, 'c'}, "  c"},
      {"no such JIS row", {0x2160, 'b', 'c'}, " bc"},
  };
  for (const Case& c : cases) {
    char out[16];
    int n = CellsToSjis(c.row, 3, out, sizeof out);
    EXPECT_EQ(std::string(out, n), c.sjis) << c.what;
  }
}

TEST(TextCells, ShortBufferNeverSplitsACharacter) {
  const CellPair k = SjisCells(0x8A, 0xBF);
  const std::uint16_t row[3] = {'a', k.left, k.right};
  char out[3] = {'x', 'x', 'x'};
  EXPECT_EQ(CellsToSjis(row, 3, out, 3), 1);
  EXPECT_STREQ(out, "a");
  EXPECT_EQ(CellsToSjis(row, 3, out, 1), 0);
  EXPECT_STREQ(out, "");
}

} // namespace
