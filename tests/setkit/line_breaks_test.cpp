// The rows the line-break check quotes where a carriage return has taken the cursor back along
// a row and later characters are written over earlier ones.

#include "set_fixture.h"
#include "tools/setkit/line_breaks.h"

#include <gtest/gtest.h>

namespace setkit_test {
namespace {

// Twenty full-width characters: a question's first row after its two blanks.
const std::string FullRow = Sjis("あいうえおかきくけこさしすせそたちつてと");

struct Overwrite {
  const char* name;
  std::string question;
  setkit::BreakKind kind;
  std::string upper, lower;
};

const Overwrite Overwrites[] = {
    {"NarrowOverNarrow", FullRow + "!abc\rXY", setkit::BreakKind::StartsRow, "  " + FullRow,
     "XYbc"},
    {"WideOverWide", FullRow + Sjis("？あい") + "\r" + Sjis("かき"), setkit::BreakKind::StartsRow,
     "  " + FullRow, Sjis("かきい")},
    {"WideOverNarrow", FullRow + "!abc\r" + Sjis("か"), setkit::BreakKind::StartsRow,
     "  " + FullRow, Sjis("か") + "bc"},
    // The half of a full-width character left standing shows half its glyph: a blank.
    {"NarrowOverTheLeftHalfOfAWide", FullRow + Sjis("？あい") + "\rx", setkit::BreakKind::StartsRow,
     "  " + FullRow, "x " + Sjis("あい")},
    {"NarrowOverTheRightHalfOfAWide", FullRow + Sjis("？あい") + "\rxyz",
     setkit::BreakKind::StartsRow, "  " + FullRow, "xyz " + Sjis("い")},
    {"WideOverHalvesOfTwoWides", FullRow + "!" + Sjis("？い") + "\r" + Sjis("あ"),
     setkit::BreakKind::StartsRow, "  " + FullRow, Sjis("あ") + " " + Sjis("い")},
    // Rows of more characters than a short sort keeps in the order written.
    {"ManyOnTheLowerRow", FullRow + "!abcdefghijklmnopqrst\rXYZ", setkit::BreakKind::StartsRow,
     "  " + FullRow, "XYZcdefghijklmnopqrst"},
    {"ManyOnTheUpperRow", std::string(39, 'a') + "\r" + std::string(39, 'b') + Sjis("「マリモ」"),
     setkit::BreakKind::OpensAtRowEnd, std::string(39, 'b') + Sjis("「"), Sjis("マリモ」")},
};

TEST(LineBreaks, RowsWrittenOverShowTheLaterWrite) {
  for (const Overwrite& o : Overwrites) {
    SCOPED_TRACE(o.name);
    std::vector<std::string> records = CleanSet();
    records[QuestionLine(1)] = o.question;
    std::vector<setkit::BadBreak> breaks = setkit::FindBadBreaks(records);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0].record, QuestionLine(1));
    EXPECT_EQ(breaks[0].kind, o.kind);
    EXPECT_EQ(breaks[0].upper, o.upper);
    EXPECT_EQ(breaks[0].lower, o.lower);
  }
}

} // namespace
} // namespace setkit_test
