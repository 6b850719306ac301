// setkit export --csv: a question file as a spreadsheet that the import and the converter turn
// back into the same file, byte for byte, or a refusal that says why none can.

#include "set_fixture.h"
#include "tools/setkit/commands.h"
#include "tools/setkit/export_csv.h"
#include "tools/setkit/forge_model.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace setkit_test {
namespace {

// Export as CSV, then import the file as an author would and convert it.
void ExpectCsvRoundTrip(const std::string& stored) {
  // ASSERT leaves only this helper, not the test that called it, so a loop over several files goes
  // on with the next one after a failure.
  TempDir dir;
  WriteFile(dir.File("set.q"), stored);
  std::ostringstream out, err;
  ASSERT_EQ(setkit::RunExport({"--csv", dir.File("set.q"), dir.File("set.csv")}, out, err), 0)
      << err.str();
  // Forced: some of the files hold bytes the check reports, which must come back all the same.
  setkit::RunImport({"--force", dir.File("set.csv"), dir.File("set.txt")}, out, err);
  // The status of the import is not looked at, so the written file is the sign that the import got
  // through.
  ASSERT_TRUE(std::filesystem::exists(dir.File("set.txt"))) << out.str() << err.str();
  EXPECT_EQ(setkit::ForgeQuestionFile(ReadFile(dir.File("set.txt"))), stored);
}

// One line of the clean set replaced by a text that a CSV cell, or the import's reading of it,
// could change on the way.
struct Records {
  const char* name;
  int record; // 0-based, in CleanSet
  std::string text;
};

void PrintTo(const Records& r, std::ostream* os) {
  *os << r.name;
}

// Each row aims at one way to lose bytes: cell quoting, trimming of blanks, a title or question
// taken for the header row, a backslash text taken for an escape, or bytes that decoding to a
// character and back would alter. LongestLine sits on the limit, since a record keeps at most 126
// bytes of a line.
const Records Changes[] = {
    {"CleanSet", 0, "Sample set"},
    {"CommaInAQuestion", QuestionLine(1), Sjis("山、川, and 湖")},
    {"QuotesInAChoice", QuestionLine(2) + 1, Sjis("\"赤\" と \"\"青\"\"")},
    {"BlanksAtTheEnds", QuestionLine(3) + 2, "  x "},
    {"FullWidthBlankAtTheStart", QuestionLine(3) + 3, Sjis("　緑")},
    {"EmptyChoice", QuestionLine(4) + 1, ""},
    {"AnswerWithABlank", QuestionLine(5) + 4, " 2"},
    {"TitleLikeAHeaderName", 0, "question"},
    {"QuestionLikeTheHeader", QuestionLine(6), "question,choice 1,choice 2,choice 3,answer"},
    {"BytesNoCharacterGivesBack", QuestionLine(7), "\x84\xA1\x85\x40 a\x0E"},
    {"BackslashBeforeABrace", QuestionLine(8), "\\x{41} \x5C"},
    {"HalfWidthKana", QuestionLine(9), "\xB6\xC0\xB6\xC5"},
    {"LongestLine", QuestionLine(10), std::string(126, 'q')},
};

class CsvRoundTrip : public ::testing::TestWithParam<Records> {};

TEST_P(CsvRoundTrip, GivesBackTheSameFile) {
  std::vector<std::string> records = CleanSet();
  records[GetParam().record] = GetParam().text;
  // The stored file is made by the same model that converts the import's result, so both sides of
  // the comparison follow the same rules for line length and layout.
  ExpectCsvRoundTrip(setkit::ForgeQuestionFile(JoinLines(records)));
}

INSTANTIATE_TEST_SUITE_P(Sets, CsvRoundTrip, ::testing::ValuesIn(Changes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvExport, WritesASpreadsheetFile) {
  std::string csv;
  setkit::Report report;
  ASSERT_TRUE(setkit::ExportCsv("set.q", QuestionFileOf(CleanSet()), csv, report));
  // The first "answer" in the file is in the header row, so the text up to the next CR LF is the
  // three leading rows. The byte order mark comes first, before the title.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("answer"))),
            "\xEF\xBB\xBFtitle,Sample set\r\ndescription,A set for the checks\r\n"
            "question,choice 1,choice 2,choice 3,answer");
  // With CR LF on both sides, the match is a whole row, with the answer as its last cell.
  EXPECT_NE(csv.find("\r\n問題1の答えはどれ？,赤1,青1,緑1,1\r\n"), std::string::npos);
  EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
}

struct Refusal {
  const char* name;
  std::string stored;
  const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

// Used with QuestionFileOf, which stores records as given. ForgeQuestionFile would start from
// source lines, where a line feed inside a record would split it in two.
std::vector<std::string> CleanWith(int record, std::string text) {
  std::vector<std::string> records = CleanSet();
  records[record] = std::move(text);
  return records;
}

// The added records are empty. With 3 extra the set's 252 records are followed by number 253, the
// place the refusal names.
std::vector<std::string> CleanPlus(int extra) {
  std::vector<std::string> records = CleanSet();
  records.resize(records.size() + extra);
  return records;
}

// The places count records from 1: question 2 starts at index 7, so it is reported at 8 and its
// first choice at 9. The 127 bytes of RecordLongerThanALine are one more than a record may have.
const Refusal Refusals[] = {
    {"TooFewRecords", QuestionFileOf({"title", "description"}),
     "set.q: error: the file has 2 records, a set 252; no spreadsheet gives this file back byte "
     "for byte"},
    {"RecordsAfterTheSet", QuestionFileOf(CleanPlus(3)),
     "set.q:253: error: the file has 3 records after the set, which setforge writes only for a "
     "source whose last line has no line end (setkit export without --csv writes such a source); "
     "no spreadsheet gives this file back byte for byte"},
    {"RecordLongerThanALine", QuestionFileOf(CleanWith(QuestionLine(2), std::string(127, 'x'))),
     "set.q:8: error: question 2 is 127 bytes, and setforge keeps no more than 126 of a line in "
     "one record; no spreadsheet gives this file back byte for byte"},
    {"LineFeedInARecord", QuestionFileOf(CleanWith(QuestionLine(2) + 1, "a\nb")),
     "set.q:9: error: choice 1 of question 2 holds the byte 0x0A, which no source line can carry; "
     "no spreadsheet gives this file back byte for byte"},
    {"BlankQuestion",
     [] {
       std::vector<std::string> records = CleanSet();
       // One field holds a full-width and an ordinary blank and the other four are empty, so the
       // refusal must rest on blankness and not on length.
       for (int f = 0; f < 5; ++f) records[QuestionLine(3) + f] = f == 1 ? "\x81\x40 " : "";
       return QuestionFileOf(records);
     }(),
     "set.q:13: error: question 3 is blank in every field, and the import takes a row of blank "
     "cells for no question at all; no spreadsheet gives this file back byte for byte"},
};

class CsvExportRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(CsvExportRefuses, AFileNoSpreadsheetGivesBack) {
  std::string csv;
  setkit::Report report;
  EXPECT_FALSE(setkit::ExportCsv("set.q", GetParam().stored, csv, report));
  // A refusal leaves nothing behind in csv, so a caller has no partial spreadsheet to write.
  EXPECT_TRUE(csv.empty());
  // ASSERT, because the next line reads the first item.
  ASSERT_EQ(report.Items().size(), 1u);
  EXPECT_EQ(setkit::FormatDiagnostic(report.Items()[0]), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Files, CsvExportRefuses, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvExport, DemoSets) {
  int found = 0;
  std::error_code ec;
  // With ec given, a directory that is not there yields an empty loop instead of an exception, and
  // the test ends as skipped.
  for (const auto& entry : std::filesystem::directory_iterator(DEMO_PLAY_DIR, ec)) {
    if (entry.path().extension() != ".q") continue;
    SCOPED_TRACE(entry.path().string());
    ExpectCsvRoundTrip(ReadFile(entry.path().string()));
    ++found;
  }
  if (found == 0) GTEST_SKIP() << "no demo question files in " DEMO_PLAY_DIR;
}

} // namespace
} // namespace setkit_test
