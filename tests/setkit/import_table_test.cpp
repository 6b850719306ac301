// setkit import of spreadsheets (CSV, TSV) and Aiken files: each good file gives the same
// Shift-JIS source, and so the same question file, as the line source of that set; each kind
// of mistake gives its message, and nothing is written.

#include "set_fixture.h"
#include "text/utf8.h"
#include "tools/setkit/commands.h"
#include "tools/setkit/export_csv.h"
#include "tools/setkit/forge_model.h"
#include "tools/setkit/import.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace setkit_test {
namespace {

using Lines = std::vector<std::string>;

// Gives the tables a default line end of LF; the CR and CR LF cases name theirs.
std::string Join(const Lines& lines, std::string_view eol = "\n") {
  return JoinLines(lines, eol);
}

// A file the import must accept. Whatever its format, encoding and line ends, the result is
// compared with the same clean records, changed only where the case itself changes the content.
struct GoodFile {
  const char* name;
  // The extension is part of the case: .csv is recognized by name, while a spreadsheet under .txt
  // or .dat has to be found by its content or named with --format.
  const char* file;
  std::string bytes;
  // Placed before the two file names on the command line.
  Lines options;
  // nullptr means that the file must give exactly the clean set.
  std::function<void(Lines&)> change = nullptr; // on the expected records, UTF-8
};

void PrintTo(const GoodFile& g, std::ostream* os) {
  *os << g.name;
}

// Drops the title and description rows, leaving the header as the first row. Cases use it to
// supply the two texts another way, through options or as bare cells.
Lines WithoutLeadRows(Lines rows) {
  rows.erase(rows.begin(), rows.begin() + 2);
  return rows;
}

// Cases that alter a text pair the change in the file with the same change in the expected
// records; cases that alter only the layout, such as column order or blank rows, have no change
// function and must give the clean set.
const GoodFile GoodFiles[] = {
    {"CsvUtf8", "set.csv", Join(SheetRows()), {}},
    {"CsvUtf8WithMarkAndCrLf", "set.csv", "\xEF\xBB\xBF" + Join(SheetRows(), "\r\n"), {}},
    {"CsvCrLineEnds", "set.csv", Join(SheetRows(), "\r"), {}},
    // As a Japanese spreadsheet saves it: CP932, CR LF, Japanese names, quoted cells holding
    // commas, quotes and line breaks.
    {"CsvCp932FromASpreadsheet",
     "set.csv",
     JapaneseSpreadsheetCsv(),
     {},
     JapaneseSpreadsheetRecords},
    {"CsvCp932Named", "set.dat", Cp932(Join(SheetRows())), {"--format", "csv", "--encoding=sjis"}},
    {"TsvUtf16FromASpreadsheet", "set.txt", Utf16Le(Join(SheetRows('\t'), "\r\n")), {}},
    {"TsvFoundByItsHeader", "set.txt", Join(SheetRows('\t')), {}},
    {"CsvTitleAndDescriptionAsOptions",
     "set.csv",
     Join(WithoutLeadRows(SheetRows())),
     {"--title", "Sample set", "--description=A set for the checks"}},
    {"CsvOptionsOverTheFile",
     "set.csv",
     Join(SheetRows()),
     {"--title", "別の題"},
     [](Lines& l) { l[0] = "別の題"; }},
    {"CsvTitleAndDescriptionAsBareCells",
     "set.csv",
     "Sample set\nA set for the checks\n" + Join(WithoutLeadRows(SheetRows())),
     {}},
    {"CsvColumnsInAnyOrderBesideOthers",
     "set.csv",
     [] {
       Lines rows = SheetRows();
       // The columns are found by their names here: answer stands before question, and the first
       // and last columns are none the import needs, so their text must be left out without an
       // error.
       rows[2] = "No.,answer,question,choice 1,choice 2,choice 3,解説";
       for (int q = 1; q <= 50; ++q) {
         std::string& r = rows[SheetRow(q)];
         // Works because the answer is a single digit at the end of the row; the size() - 2 below
         // drops that digit and its comma. Row 1 becomes "1,1,問題1の答えはどれ？,赤1,青1,緑1,see page 1".
         std::string answer = r.substr(r.size() - 1);
         r = std::to_string(q) + "," + answer + "," + r.substr(0, r.size() - 2) + ",see page " +
             std::to_string(q);
       }
       return Join(rows);
     }(),
     {}},
    {"CsvBlankRowsSkipped",
     "set.csv",
     [] {
       Lines rows = SheetRows();
       // A row of five empty cells, put before question 10.
       rows.insert(rows.begin() + SheetRow(10), ",,,,");
       // The first insertion has moved the later rows down by one, so this empty line lands before
       // question 19, not 20. Where it lands does not matter, as long as it is between two
       // questions.
       rows.insert(rows.begin() + SheetRow(20), "");
       // Blanks inside a cell do not make a row count as a question; otherwise the file would hold
       // 51.
       rows.push_back(",  ,,,");
       rows.push_back("");
       return Join(rows);
     }(),
     {}},
    {"CsvLineBreakBetweenLatinWordsKeepsABlank",
     "set.csv",
     Replaced(Join(SheetRows()), "問題2の答えはどれ？", "\"Which is\nH2O?\""),
     {},
     [](Lines& l) { l[QuestionLine(2)] = "Which is H2O?"; }},
    {"CsvEscapesAsInALineSource",
     "set.csv",
     Replaced(Join(SheetRows()), "赤3,", "\\x{84A1}赤3,"),
     {},
     [](Lines& l) { l[QuestionLine(3) + 1] = "\\x{84A1}赤3"; }},
    {"AikenUtf8",
     "set.txt",
     Join(AikenLines("title: Sample set\ndescription: A set for the checks")),
     {}},
    {"AikenCp932BareTitleParenthesesNoBlankLines",
     "quiz.txt",
     Cp932(Join(AikenLines("Sample set\nA set for the checks", ')', false))),
     {}},
    {"AikenQuestionOverTwoLines",
     "set.txt",
     Replaced(Join(AikenLines("Sample set\nA set for the checks")), "問題3の答えは",
              "問題3の\n答えは"),
     {}},
};

class TableImports : public ::testing::TestWithParam<GoodFile> {};

// Runs the import as the command does, then builds the expected source by hand from the UTF-8
// records and compares the two byte for byte.
TEST_P(TableImports, GiveTheSourceOfTheSet) {
  const GoodFile& g = GetParam();
  TempDir dir;
  WriteFile(dir.File(g.file), g.bytes);
  Lines args = g.options;
  args.push_back(dir.File(g.file));
  args.push_back(dir.File("out.txt"));
  std::ostringstream out, err;
  // Without --strict, so a case may give notes and still count as good. Both streams are shown on
  // failure, since the reason may be in either.
  ASSERT_EQ(setkit::RunImport(args, out, err), 0) << out.str() << err.str();
  Lines expected = CleanUtf8Records();
  // An empty std::function throws when called, hence the test before it.
  if (g.change) g.change(expected);
  std::string source;
  // The import writes Shift-JIS with CR LF whatever line ends and encoding the input had, so the
  // expected source is built the same way for all cases.
  for (const std::string& line : expected) source += Sjis(line) + "\r\n";
  EXPECT_EQ(ReadFile(dir.File("out.txt")), source);
  EXPECT_EQ(setkit::ForgeQuestionFile(ReadFile(dir.File("out.txt"))),
            setkit::ForgeQuestionFile(source));
  // Notes and other diagnostics of a successful import must not go to the error stream.
  EXPECT_EQ(err.str(), "");
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Files, TableImports, ::testing::ValuesIn(GoodFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A file with a mistake, together with the exact diagnostics it must give. The same bytes are used
// twice: once through ReadForImport for the messages and once through RunImport for the status and
// the missing output.
struct BadFile {
  const char* name;
  // Also the name at the start of every expected message, because the first pass hands it over
  // without a directory.
  const char* file;
  std::string bytes;
  Lines expected; // every line reported but the note naming the format; with --strict, none of
                  // them is written
  Lines options = {};
};

void PrintTo(const BadFile& b, std::ostream* os) {
  *os << b.name;
}

// Builds a bad spreadsheet from the good one, so that each case holds one mistake. change sees the
// rows before they are joined: indexes 0 and 1 are title and description, 2 is the header and
// SheetRow(q) is question q.
std::string Sheet(const std::function<void(Lines&)>& change) {
  Lines rows = SheetRows();
  change(rows);
  return Join(rows);
}

// The Aiken counterpart of Sheet, starting with two bare lines for title and description.
std::string Aiken(const std::function<void(Lines&)>& change) {
  Lines lines = AikenLines("Sample set\nA set for the checks");
  change(lines);
  return Join(lines);
}

// Aiken line (0-based) of question q's first line, with the title block before it.
int AikenLine(int q) {
  return 3 + 6 * (q - 1);
}

const BadFile BadFiles[] = {
    {"NoHeaderRow",
     "set.csv",
     Sheet([](Lines& r) { r.erase(r.begin() + 2); }),
     {"set.csv: error: no header row names the columns; the import cannot tell the questions from "
      "their choices, so nothing can be made of the file; put the row \"question,choice 1,choice "
      "2,choice 3,answer\" (or \"問題,選択肢1,選択肢2,選択肢3,正解\") above the questions"}},
    {"HeaderWithoutAColumn",
     "set.csv",
     Sheet([](Lines& r) { r[2] = "問題,選択肢1,選択肢2,正解"; }),
     {"set.csv:3: error: the header row has no column for choice 3; a question of the game has its "
      "text, three choices and the answer; name the columns question, choice 1, choice 2, choice 3 "
      "and answer (or 問題, 選択肢1, 選択肢2, 選択肢3, 正解)"}},
    {"HeaderNamingAColumnTwice",
     "set.csv",
     Sheet([](Lines& r) { r[2] = "question,choice 1,choice 2,choice 3,answer,正解"; }),
     {"set.csv:3: error: the header names answer twice, in spreadsheet columns E and F; the import "
      "would not know which to read; rename or remove one"}},
    {"QuoteNeverClosed",
     "set.csv",
     Sheet([](Lines& r) { r[SheetRow(4)] = "\"問題4,赤4,青4,緑4,1"; }),
     {"set.csv:7: error: the quote at column 1 opens a cell that is never closed; the rest of the "
      "file would be one cell; close the cell with a quote"}},
    {"TextAfterTheClosingQuote",
     "set.csv",
     Sheet([](Lines& r) { r[SheetRow(4)] = "\"問題4\"です,赤4,青4,緑4,1"; }),
     {"set.csv:7: error: text after the closing quote at column 6 of the cell quoted from line 7, "
      "column 1; the import cannot tell where the cell ends; write a quote inside a quoted cell "
      "twice (\"\")"}},
    {"UnquotedCommaPushesACellPastTheHeader",
     "set.csv",
     Sheet([](Lines& r) { r[SheetRow(5)] = "問題5,答えは,赤5,青5,緑5,2"; }),
     {"set.csv:8: error: the row has text in spreadsheet column F, past the header's last column, "
      "at column 18: \"2\"; that text would be lost, and an unquoted comma in a cell moves every "
      "later cell one column on; put cells that hold a comma in quotes"}},
    {"RowBeforeTheHeaderIsNoTitle",
     "set.csv",
     Sheet([](Lines& r) { r[1] = "作者,山田,2024"; }),
     {"set.csv:2: error: this row comes before the header row and is no title or description "
      "row; the import cannot tell what it is; start the file with the rows \"title,TEXT\" and "
      "\"description,TEXT\" (or leave them out) and then the header row"}},
    {"TitleRowTwice",
     "set.csv",
     Sheet([](Lines& r) { r[1] = "タイトル,別の題"; }),
     {"set.csv:2: error: a second title row; the import would not know which title to take; keep "
      "one of them"}},
    {"TitleCutByAComma",
     "set.csv",
     Sheet([](Lines& r) { r[0] = "title,山,川"; }),
     {"set.csv:1: error: the title row has more text in spreadsheet column C, at column 9: \"川\"; "
      "the import reads only the first cell after the name, so that text would be lost; put the "
      "whole title in one cell (in quotes when it holds a comma)"}},
    {"FewerThanFiftyQuestions",
     "set.csv",
     Sheet([](Lines& r) { r.resize(r.size() - 2); }),
     {"set.csv: error: the file has 48 questions, a set needs 50: questions 49 to 50 are missing; "
      "the game shows them with empty texts and judges every answer to them wrong; add 2 "
      "questions"}},
    {"OneQuestionShort",
     "set.csv",
     Sheet([](Lines& r) { r.pop_back(); }),
     {"set.csv: error: the file has 49 questions, a set needs 50: question 50 is missing; the game "
      "shows it with empty texts and judges every answer to it wrong; add 1 question"}},
    {"MoreThanFiftyQuestions",
     "set.csv",
     Sheet([](Lines& r) {
       r.push_back("問題51,赤,青,緑,1");
       r.push_back("問題52,赤,青,緑,1");
     }),
     {"set.csv:54: error: the file has 52 questions, a set holds 50: questions 51 to 52 are never "
      "asked, the game reads no more; remove 2 questions (or make a second set of them)"}},
    {"NoQuestionsAtAll",
     "set.csv",
     Sheet([](Lines& r) { r.resize(3); }),
     {"set.csv: error: the file holds no questions, a set needs 50; the game would show 50 empty "
      "questions; write the questions, one a row (or block)"}},
    // The checks of the records, placed in the spreadsheet.
    {"AnswerNoChoice",
     "set.csv",
     Sheet([](Lines& r) { r[SheetRow(4)] = "問題4の答えはどれ？,赤4,青4,緑4,4"; }),
     {"set.csv:7: error: the answer of question 4 is \"4\"; the game reads it as 4, so no choice "
      "is "
      "right and every answer to question 4 is judged wrong; write 1, 2 or 3"}},
    {"ChoiceTooLong",
     "set.csv",
     Sheet([](Lines& r) {
       // 65 bytes is the shortest choice that does not fit. The message quotes only the first 12
       // characters of it.
       r[SheetRow(2)] = "問題2の答えはどれ？,赤2," + std::string(65, 'x') + ",緑2,2";
     }),
     {"set.csv:5: error: choice 2 of question 2 is 65 bytes, more than the 64 that fit: "
      "\"xxxxxxxxxxxx...\"; the game's 65-byte field is filled without an end and its end is read "
      "as an empty next field, so every later field is out of step; shorten it to 64 bytes"}},
    {"CharacterWithoutShiftJisFormByItsColumn",
     "set.csv",
     Sheet([](Lines& r) { r[SheetRow(3)] = "問題3の答えはどれ？,赤3,青é3,緑3,3"; }),
     {"set.csv:6:16: 'é' (U+00E9) has no Shift-JIS form"}},
    {"TabAfterALineBreakInACell",
     "set.csv",
     Sheet([](Lines& r) { r[SheetRow(3)] = "\"問題3の\n答えは\tどれ？\",赤3,青3,緑3,3"; }),
     {"set.csv:6: note: 1 line break inside question 3 joined into one line: a record is one line, "
      "and the game wraps it at the window's edge by itself",
      "set.csv:6: warning: tab (0x09) at line 7, column 4; the game shows it as a PC-98 graphic "
      "symbol, not as spacing; remove it"}},
    {"Cp932IbmExtension",
     "set.csv",
     Replaced(Cp932(Join(SheetRows())),
              "\x90\xD4"
              "1",
              "\xFB\xFC"),
     {"set.csv:4:12: the character 0xFBFC is one of Windows' IBM extensions (such as the variant "
      "forms of 高 and 崎), which the PC-98 does not have; replace it with the standard form"}},
    {"Utf8NamedButNotUtf8",
     "set.csv",
     Replaced(Join(SheetRows()), "赤1", "\xFF"),
     {"set.csv:4:12: byte 0xFF is not UTF-8; save the file as UTF-8, or name its encoding with "
      "--encoding cp932"},
     {"--encoding", "utf-8"}},
    // Aiken.
    {"AikenFourOptions",
     "set.txt",
     Aiken([](Lines& l) { l.insert(l.begin() + AikenLine(2) + 4, "D. 黄2"); }),
     {"set.txt:10: error: question 2 has 4 options, the game shows exactly three; keep three "
      "options, A. to C."}},
    {"AikenTwoOptions",
     "set.txt",
     Aiken([](Lines& l) { l.erase(l.begin() + AikenLine(2) + 3); }),
     {"set.txt:10: error: question 2 has 2 options, the game shows exactly three; write options "
      "A. to C."}},
    {"AikenOptionsOutOfOrder",
     "set.txt",
     Aiken([](Lines& l) { l[AikenLine(3) + 2] = "C. 青3"; }),
     {"set.txt:18: error: option C. of question 3 (line 16) where B. comes next; the game numbers "
      "the choices 1 to 3 in order, and the answer letter would name another choice; letter the "
      "options A., B., C. in order"}},
    {"AikenAnswerNamesNoOption",
     "set.txt",
     Aiken([](Lines& l) { l[AikenLine(3) + 4] = "ANSWER: D"; }),
     {"set.txt:20: error: the ANSWER line of question 3 (line 16) gives \"D\"; the game would "
      "judge every answer wrong; write ANSWER: and A, B or C, the letter of the right option"}},
    {"AikenWithoutAnswerLine",
     "set.txt",
     Aiken([](Lines& l) { l.erase(l.begin() + AikenLine(50) + 4); }),
     {"set.txt:298: error: question 50 has no ANSWER line; the game would judge every answer "
      "wrong; add \"ANSWER: \" and the letter of the right option after its options"}},
    {"AikenTextAmongTheOptions",
     "set.txt",
     Aiken([](Lines& l) { l.insert(l.begin() + AikenLine(1) + 2, "続き"); }),
     {"set.txt:6: error: a line of text among the options of question 1 (line 4); an option "
      "starts with its letter and a full stop (\"B. \"), and the import cannot tell what this "
      "line is; make it an option, or join it to the option above"}},
    {"AikenFewerThanFiftyQuestions",
     "set.txt",
     Aiken([](Lines& l) { l.resize(AikenLine(50)); }),
     {"set.txt: error: the file has 49 questions, a set needs 50: question 50 is missing; the game "
      "shows it with empty texts and judges every answer to it wrong; add 1 question"}},
};

class TableProblems : public ::testing::TestWithParam<BadFile> {};

// First compares the complete list of messages, then runs the command on the same bytes. The
// second pass is what shows that a reported problem also stops the writing.
TEST_P(TableProblems, AreReportedAndNothingIsWritten) {
  const BadFile& b = GetParam();
  TempDir dir;
  WriteFile(dir.File(b.file), b.bytes);
  setkit::Report report;
  setkit::ImportOptions options;
  // Options come as pairs of name and value. Only --encoding is carried over to this first pass,
  // so a case relying on another option would need it added here. Writing i + 1 < size() keeps the
  // loop from running on an empty list, where size() - 1 would wrap round.
  for (std::size_t i = 0; i + 1 < b.options.size(); i += 2)
    if (b.options[i] == "--encoding") setkit::ParseEncoding(b.options[i + 1], options.encoding);
  // Reads the bytes from memory under the bare file name, so the messages do not depend on the
  // temporary directory.
  setkit::ReadForImport(b.file, b.bytes, options, report);
  Lines lines;
  for (const setkit::Diagnostic& d : report.Items()) {
    std::string line = setkit::FormatDiagnostic(d);
    // The note about the format is left out so that the cases need not repeat it;
    // SaysWhatItReadTheFileAs checks its text.
    if (line.find(": note: read as ") == std::string::npos) lines.push_back(line);
  }
  // Order and number count as well as wording: an additional or a repeated message fails the case.
  EXPECT_EQ(lines, b.expected);

  Lines args = b.options;
  // TabAfterALineBreakInACell gives no error, only a note and a warning, so this case is refused
  // only because of --strict.
  args.push_back("--strict");
  args.push_back(dir.File(b.file));
  args.push_back(dir.File("out.txt"));
  std::ostringstream out, err;
  EXPECT_EQ(setkit::RunImport(args, out, err), 1);
  // On failure the output is shown, as it holds what the import said about the file it should have
  // refused.
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt"))) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Files, TableProblems, ::testing::ValuesIn(BadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The author names neither format nor encoding here, so the note tells what the import settled on
// by itself; it comes before any other message.
TEST(TableImport, SaysWhatItReadTheFileAs) {
  setkit::Report report;
  // The bytes are CP932 and the options are empty: the encoding has to be recognized from the
  // content alone.
  setkit::ReadForImport("set.csv", Cp932(Join(SheetRows())), {}, report);
  ASSERT_FALSE(report.Items().empty());
  EXPECT_EQ(setkit::FormatDiagnostic(report.Items()[0]),
            "set.csv: note: read as a CSV spreadsheet in CP932");
}

TEST(TableImport, UnknownFormatsAndEncodingsAreUsageErrors) {
  // The last row ends with an option that has no value. No file "a" is made, yet the status must
  // be that of a usage error, so the arguments have to be judged before the input is opened.
  for (Lines args : std::vector<Lines>{{"--format", "xlsx", "a", "b"},
                                       {"--encoding", "ebcdic", "a", "b"},
                                       {"a", "b", "--title"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(setkit::RunImport(args, out, err), setkit::UsageStatus) << args[0];
  }
}

} // namespace
} // namespace setkit_test
