/*
 * Checks the helpers that word setkit's messages: hex codes, counts, quoted starts and the Cat
 * that joins them. Codes and numbers are tried at their limits, and the pieces Cat writes in place
 * are held against the strings their own functions return.
 */
#include "tools/setkit/wording.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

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
  // The highest code point there is, and so the longest form, with six digits.
  EXPECT_EQ(setkit::CodePoint(0x10ffff), "U+10FFFF");
}

TEST(Wording, CatJoinsEveryPiece) {
  std::string long_piece(40, 'x');
  // Mixes a literal, a view and strings in one call; the empty string must add nothing.
  EXPECT_EQ(setkit::Cat("a", std::string_view("b"), long_piece, std::string()), "ab" + long_piece);
  EXPECT_EQ(setkit::Cat(""), "");
}

TEST(Wording, PiecesAreWrittenInPlaceAsTheirOwnFunctionsWriteThem) {
  // The smallest int is the hard one, since its positive counterpart does not fit in an int.
  EXPECT_EQ(setkit::Cat(0, " ", -5, " ", std::numeric_limits<int>::min(), " ",
                        std::numeric_limits<int>::max()),
            "0 -5 -2147483648 2147483647");
  EXPECT_EQ(setkit::Cat(setkit::Hex2Text(0x1b), setkit::Hex4Text(0x84a1),
                        setkit::CodePointText(0x10ffff)),
            setkit::Hex2(0x1b) + setkit::Hex4(0x84a1) + setkit::CodePoint(0x10ffff));
  // Only a count of one takes the singular; zero takes the plural.
  EXPECT_EQ(setkit::Cat(setkit::CountOf(1, "row", "rows"), ", ", setkit::CountOf(0, "row", "rows")),
            "1 row, 0 rows");
  // Thirteen characters, the last two bytes long: twelve shown, then the mark of more.
  std::string sjis = "abcdefghijkl\x82\xa0";
  EXPECT_EQ(setkit::Cat(setkit::QuotedStart(sjis)), "\"abcdefghijkl...\"");
  EXPECT_EQ(setkit::Cat(setkit::QuotedStart("abc")), "\"abc\"");
  EXPECT_EQ(setkit::Cat(setkit::Quoted("")), "\"\"");
}

} // namespace
