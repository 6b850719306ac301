// setkit import: UTF-8 to the Shift-JIS source the converter reads, and nothing written while
// anything stands in the way.

#include "set_fixture.h"
#include "text/utf8.h"
#include "tools/setkit/commands.h"
#include "tools/setkit/utf8_source.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace setkit_test {
namespace {

// Tests the conversion on two levels. A table of texts goes straight through ConvertUtf8Source and
// is compared byte for byte, while the import tests call RunImport on real files in a temporary
// directory and look at the status, the messages and the output file. Several of these start from
// CleanUtf8, a set that passes the strict check, and change one line of it, so that nothing else
// is there to report. The last tests run over the template and demo files of the source tree, so
// an edit to those files can fail them too.
struct Conversion {
  const char* name;
  std::string utf8;
  std::string sjis;
};

// Found by argument-dependent lookup when a test prints its parameter, so it has to stay in the
// namespace of Conversion. Without it the framework would dump the object's bytes.
void PrintTo(const Conversion& c, std::ostream* os) {
  *os << c.name;
}

// Some literals are split because a hex escape takes in every hex digit after it: \xBF right
// before an a would be read as \xBFa. In the source text, \x{84A1} gives the two bytes 84 A1 and
// \x{0E} the single byte 0E; with no closing brace, or nothing between the braces, the text passes
// through as written.
const Conversion Conversions[] = {
    {"LfBecomesCrLf", "a\nb\n", "a\r\nb\r\n"},
    {"CrLfStays", "a\r\nb\r\n", "a\r\nb\r\n"},
    {"NoLastLineEndStaysSo", "a\nb", "a\r\nb"},
    {"ByteOrderMarkDropped",
     "\xEF\xBB\xBF"
     "a\n",
     "a\r\n"},
    {"Japanese", "問題\n", "\x96\xE2\x91\xE8\r\n"},
    {"BoxDrawingToTheNecRow", "┌─┐│└┘╋\n",
     "\x86\xAE\x86\xA2\x86\xB2\x86\xA4\x86\xB6\x86\xBA\x86\xED\r\n"},
    {"SymbolsOfRow2ToNecRow13WhereThePc98HasThem", "≒≡∫√⊥∠∵∩∪∈\n",
     "\x87\x90\x87\x91\x87\x92\x87\x95\x87\x96\x87\x97\x87\x9A\x87\x9B\x87\x9C\x81\xB8\r\n"},
    {"YenAndOverlineAsThePc98ShowsThem", "¥100‾\n",
     "\x5C"
     "100\x7E\r\n"},
    {"EscapeGivesItsBytes", "\\x{84A1}\\x{0E}z\n",
     "\x84\xA1\x0E"
     "z\r\n"},
    {"NoEscapeWithoutItsBrace", "\\x{84A1 \\x{} \\\n", "\\x{84A1 \\x{} \\\r\n"},
};

class ImportConverts : public ::testing::TestWithParam<Conversion> {};

TEST_P(ImportConverts, ToTheExpectedBytes) {
  setkit::Utf8Conversion conv = setkit::ConvertUtf8Source(GetParam().utf8);
  EXPECT_TRUE(conv.problems.empty());
  EXPECT_EQ(conv.sjis, GetParam().sjis);
}

// The name ends up in the test's own name, so each row needs a different one made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Texts, ImportConverts, ::testing::ValuesIn(Conversions),
                         [](const auto& info) { return std::string(info.param.name); });

std::string CleanUtf8() {
  std::string out;
  for (const std::string& line : CleanSet()) out += text::SjisToUtf8(line) + "\n";
  return out;
}

struct Outcome {
  int status;
  // Both streams, the error stream last, so tests can search the messages without knowing where
  // each went.
  std::string out;
};

Outcome Import(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = setkit::RunImport(args, out, err);
  return {status, out.str() + err.str()};
}

TEST(Import, CharactersWithoutShiftJisFormAreReportedAndNothingIsWritten) {
  TempDir dir;
  std::string text = CleanUtf8();
  text.replace(text.find("赤1"), std::string("赤1").size(), "赤é1😀");
  WriteFile(dir.File("in.utf8.txt"), text);
  Outcome r = Import({dir.File("in.utf8.txt"), dir.File("out.txt")});
  EXPECT_EQ(r.status, 1);
  std::string in = dir.File("in.utf8.txt");
  // Columns count characters from 1, not bytes: in 赤é1😀 the é is 2 and the 😀 is 4, though 赤 alone
  // takes three bytes.
  EXPECT_NE(r.out.find(in + ":4:2: 'é' (U+00E9) has no Shift-JIS form\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(in + ":4:4: '😀' (U+1F600) has no Shift-JIS form\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));
}

TEST(Import, ACleanSetIsWrittenAndChecked) {
  TempDir dir;
  WriteFile(dir.File("in.utf8.txt"), CleanUtf8());
  Outcome r = Import({"--strict", dir.File("in.utf8.txt"), dir.File("out.txt")});
  EXPECT_EQ(r.status, 0) << r.out;
  // An exact match over both streams, so a stray message on either one fails here.
  EXPECT_EQ(r.out, "checked 1 file: no problems\n");
  EXPECT_EQ(ReadFile(dir.File("out.txt")), JoinLines(CleanSet()));
}

// What the check finds decides whether OUT is written; a file already there is left alone.
struct CheckedImport {
  const char* name;
  std::vector<std::string> options;
  // A question has three choices, so "4" names none and is an error, while " 1" draws only a
  // warning.
  const char* answer; // of question 1
  int status;
  // Separate from status: a forced import writes the file and still returns 1.
  bool written;
};

void PrintTo(const CheckedImport& c, std::ostream* os) {
  *os << c.name;
}

const CheckedImport CheckedImports[] = {
    {"ErrorWritesNothing", {}, "4", 1, false},
    {"ErrorWrittenWhenForced", {"--force"}, "4", 1, true},
    {"WarningWritten", {}, " 1", 0, true},
    {"WarningWhenStrictWritesNothing", {"--strict"}, " 1", 1, false},
};

class ImportAfterTheCheck : public ::testing::TestWithParam<CheckedImport> {};

TEST_P(ImportAfterTheCheck, WritesOnlyWhatPasses) {
  const CheckedImport& c = GetParam();
  TempDir dir;
  std::string text = CleanUtf8();
  std::size_t at = text.find("\n1\n"); // the answer of question 1
  // The match starts at the line end before the answer, hence the + 1; both line ends stay, so
  // later lines keep their numbers.
  text.replace(at + 1, 1, c.answer);
  WriteFile(dir.File("in.utf8.txt"), text);
  WriteFile(dir.File("out.txt"), "older");
  std::vector<std::string> args = c.options;
  args.push_back(dir.File("in.utf8.txt"));
  args.push_back(dir.File("out.txt"));
  Outcome r = Import(args);
  EXPECT_EQ(r.status, c.status) << r.out;
  EXPECT_EQ(ReadFile(dir.File("out.txt")) != "older", c.written) << r.out;
  EXPECT_NE(r.out.find(dir.File("in.utf8.txt") + ":7: "), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ImportAfterTheCheck, ::testing::ValuesIn(CheckedImports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Import, WrongCommandLinesAreUsageErrors) {
  // The last case has the right number of paths, so only its unknown option can make it fail.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"only-in"}, {"a", "b", "c"}, {"--bogus", "a", "b"}}) {
    EXPECT_EQ(Import(args).status, setkit::UsageStatus);
  }
}

TEST(Import, RefusesToWriteOverItsInput) {
  TempDir dir;
  WriteFile(dir.File("in.utf8.txt"), CleanUtf8());
  // The same file under another spelling, which comparing the two path strings would miss.
  Outcome r = Import({dir.File("in.utf8.txt"), dir.Path().string() + "/./in.utf8.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadFile(dir.File("in.utf8.txt")), CleanUtf8());
}

TEST(Import, AMissingInputFails) {
  TempDir dir;
  Outcome r = Import({dir.File("absent.utf8.txt"), dir.File("out.txt")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("cannot read it"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));
}

} // namespace
} // namespace setkit_test

namespace setkit_test {
namespace {

TEST(Template, PassesTheStrictCheckAsItStands) {
  std::string path = std::string(PALISANDER_SOURCE_DIR) + "/demo/template/template.utf8.txt";
  std::ostringstream out, err;
  EXPECT_EQ(setkit::RunCheck({"--strict", path}, out, err), 0) << out.str() << err.str();
}

} // namespace
} // namespace setkit_test

namespace setkit_test {
namespace {

// The template in each form an author may start from gives the one set.
TEST(Template, EverySampleImportsToTheSameSource) {
  std::string dir = std::string(PALISANDER_SOURCE_DIR) + "/demo/template/";
  TempDir out;
  std::ostringstream log, err;
  // Has to succeed before the loop, since lines.txt is what each sample is compared with.
  ASSERT_EQ(
      setkit::RunImport({"--strict", dir + "template.utf8.txt", out.File("lines.txt")}, log, err),
      0)
      << log.str();
  for (const char* sample : {"template.csv", "template.tsv", "template.aiken.txt"}) {
    // sample.txt is reused, so after a failed import it could still hold the previous sample's
    // result and match; the status check catches that.
    EXPECT_EQ(setkit::RunImport({"--strict", dir + sample, out.File("sample.txt")}, log, err), 0)
        << sample << "\n"
        << log.str();
    EXPECT_EQ(ReadFile(out.File("sample.txt")), ReadFile(out.File("lines.txt"))) << sample;
  }
}

} // namespace
} // namespace setkit_test

namespace setkit_test {
namespace {

// The demo sets are the authors' model: not one warning, line breaks included.
TEST(DemoSets, PassTheStrictCheck) {
  for (const char* name : {"nature", "science"}) {
    std::string path = std::string(PALISANDER_SOURCE_DIR) + "/demo/sets/" + name + ".utf8.txt";
    std::ostringstream out, err;
    EXPECT_EQ(setkit::RunCheck({"--strict", path}, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("checked 1 file: no problems"), std::string::npos) << out.str();
  }
}

} // namespace
} // namespace setkit_test
