#include "tools/setkit/wording.h"

#include <gtest/gtest.h>

namespace {

TEST(Wording, CodesAreWrittenInUpperCaseHexWithTheirLeastDigits) {
  EXPECT_EQ(setkit::Hex2(0x00), "0x00");
  EXPECT_EQ(setkit::Hex2(0x0a), "0x0A");
  EXPECT_EQ(setkit::Hex2(0xff), "0xFF");
  EXPECT_EQ(setkit::Hex4(0x0000), "0x0000");
  EXPECT_EQ(setkit::Hex4(0x84a1), "0x84A1");
  EXPECT_EQ(setkit::CodePoint(0x41), "U+0041");
  EXPECT_EQ(setkit::CodePoint(0x250c), "U+250C");
  // Past the basic plane a code point takes the digits it needs.
  EXPECT_EQ(setkit::CodePoint(0x1f600), "U+1F600");
  EXPECT_EQ(setkit::CodePoint(0x10ffff), "U+10FFFF");
}

TEST(Wording, CatJoinsEveryPiece) {
  std::string long_piece(40, 'x');
  EXPECT_EQ(setkit::Cat("a", std::string_view("b"), long_piece, std::string()), "ab" + long_piece);
  EXPECT_EQ(setkit::Cat(""), "");
}

} // namespace
