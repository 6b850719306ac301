/*
 * Checks SplitWidePiece against a table of pieces and their two halves: the left half stays the
 * piece itself, the right half carries on the line that leaves it to the right, or is a space.
 */
#include "host/box_pieces.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(BoxPieces, EachFullWidthPieceBecomesTwoThatLineUp) {
  struct Case {
    char32_t piece, left, right;
  };
  // The right half takes the weight of the arm pointing right: ┮ gives ━, but ┭, heavy only on its
  // left, gives ─.
  const Case cases[] = {
      {U'┌', U'┌', U'─'}, {U'─', U'─', U'─'}, {U'┐', U'┐', U' '}, {U'│', U'│', U' '},
      {U'└', U'└', U'─'}, {U'┘', U'┘', U' '}, {U'├', U'├', U'─'}, {U'┤', U'┤', U' '},
      {U'┬', U'┬', U'─'}, {U'┼', U'┼', U'─'}, {U'━', U'━', U'━'}, {U'┃', U'┃', U' '},
      {U'┏', U'┏', U'━'}, {U'┍', U'┍', U'━'}, {U'┎', U'┎', U'─'}, {U'┮', U'┮', U'━'},
      {U'┭', U'┭', U'─'}, {U'╋', U'╋', U'━'}, {U'┄', U'┄', U'┄'}, {U'┉', U'┉', U'┉'},
      {U'┆', U'┆', U' '}, {U'┋', U'┋', U' '},
  };
  for (const Case& c : cases) {
    PiecePair pair;
    ASSERT_TRUE(SplitWidePiece(c.piece, pair)) << static_cast<unsigned>(c.piece);
    EXPECT_EQ(pair.left, c.left) << static_cast<unsigned>(c.piece);
    EXPECT_EQ(pair.right, c.right) << static_cast<unsigned>(c.piece);
  }
}

TEST(BoxPieces, OtherCharactersAreNotSplit) {
  PiecePair pair;
  // U+24FF and U+254C lie just outside the pieces from U+2500 to U+254B.
  for (char32_t cp : {U'A', U'日', U'\u254C', U'\u2550', U'\u24FF', U'▀'})
    EXPECT_FALSE(SplitWidePiece(cp, pair)) << static_cast<unsigned>(cp);
}

} // namespace
} // namespace host
