#include "tools/setkit/report.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SortCase {
  const char* name;
  std::vector<int> lines;    // of the diagnostics as added, each named by its index
  std::vector<int> expected; // the indices in the order sorted
};

const SortCase SortCases[] = {
    {"Empty", {}, {}},
    {"One", {4}, {0}},
    {"InOrderAlready", {1, 1, 2, 5}, {0, 1, 2, 3}},
    {"TwoRuns", {2, 5, 1, 3}, {2, 0, 3, 1}},
    // Every run pairs up but the last, which waits a round.
    {"ThreeRuns", {3, 1, 2, 0, 4}, {3, 1, 2, 0, 4}},
    {"EachLineItsOwnRun", {5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0}},
    // The same line in several runs keeps the order the diagnostics were added in.
    {"SameLineInEveryRun", {2, 7, 2, 7, 0, 2}, {4, 0, 2, 5, 1, 3}},
    {"WholeFileNotesFirst", {3, 0, 0, 1}, {1, 2, 3, 0}},
};

class SortByLine : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortByLine, OrdersByLineKeepingEachLinesOrder) {
  setkit::Report report;
  const SortCase& c = GetParam();
  for (std::size_t i = 0; i < c.lines.size(); ++i)
    report.Error("set.txt", c.lines[i], std::to_string(i));
  report.SortByLine(0);
  std::vector<int> order;
  for (const setkit::Diagnostic& d : report.Items())
    order.push_back(std::stoi(std::string(d.text)));
  EXPECT_EQ(order, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, SortByLine, ::testing::ValuesIn(SortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Report, SortingFromAnIndexLeavesTheEarlierOnesAlone) {
  setkit::Report report;
  report.Error("a.txt", 9, "first file");
  report.Error("b.txt", 3, "late");
  report.Error("b.txt", 1, "early");
  report.SortByLine(1);
  ASSERT_EQ(report.Items().size(), 3u);
  EXPECT_EQ(report.Items()[0].text, "first file");
  EXPECT_EQ(report.Items()[1].text, "early");
  EXPECT_EQ(report.Items()[2].text, "late");
}

TEST(Report, TextsStayGoodAsMoreAreAdded) {
  // Far more text than one block of the report's holds, and a text longer than any block.
  setkit::Report report;
  std::vector<std::string> texts;
  for (int i = 0; i < 2000; ++i)
    texts.push_back(
        std::string(static_cast<std::size_t>(i % 97 + 1), static_cast<char>('a' + i % 26)));
  texts.push_back(std::string(3 << 20, 'z'));
  std::string file = "set.txt";
  for (const std::string& t : texts) report.Warning(file, 1, t);
  file = "changed after";
  std::string draft_text = "from the draft";
  std::string& draft = report.Draft();
  draft = draft_text;
  report.Error("set.txt", 2, draft);
  report.Draft() = "written over";
  ASSERT_EQ(report.Items().size(), texts.size() + 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(report.Items()[i].text, texts[i]);
    EXPECT_EQ(report.Items()[i].file, "set.txt");
  }
  EXPECT_EQ(report.Items().back().text, draft_text);
}

// A report moved from starts again empty: what it is given later is its own, and the texts of
// the report it was moved into stay as they were.
TEST(Report, AReportMovedFromKeepsItsNewTextsApart) {
  setkit::Report first;
  first.Error("a.txt", 1, "moved with the report");
  setkit::Report second = std::move(first);
  first.Error("b.txt", 2, "written after the move"); // NOLINT(bugprone-use-after-move)
  ASSERT_EQ(first.Items().size(), 1u);
  EXPECT_EQ(first.Items()[0].text, "written after the move");
  ASSERT_EQ(second.Items().size(), 1u);
  EXPECT_EQ(second.Items()[0].file, "a.txt");
  EXPECT_EQ(second.Items()[0].text, "moved with the report");
  second.Warning("a.txt", 3, "and more after it");
  EXPECT_EQ(second.Items()[0].text, "moved with the report");
  EXPECT_EQ(first.Items()[0].text, "written after the move");
}

TEST(Report, PrintsEachDiagnosticAsFormattedOnALineOfItsOwn) {
  setkit::Report report;
  report.Note("set.txt", "UTF-8 source");
  report.Error("set.txt", 3, "bad \x1b[2J byte");
  report.Add({"two\nlines.txt", 4, 7, setkit::Severity::Error, "no form"});
  report.Warning("set.txt", 5, "");
  std::ostringstream out;
  report.Print(out);
  std::string expected;
  for (const setkit::Diagnostic& d : report.Items()) expected += setkit::FormatDiagnostic(d) + "\n";
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(out.str(), "set.txt: note: UTF-8 source\n"
                       "set.txt:3: error: bad \\x1b[2J byte\n"
                       "two\\x0alines.txt:4:7: no form\n"
                       "set.txt:5: warning: \n");
}

} // namespace
