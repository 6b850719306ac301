// Export, import and the converter give back a question file byte for byte; the model of the
// converter that check and export rely on makes the same bytes as the converter itself.

#include "set_fixture.h"
#include "tools/setkit/exporter.h"
#include "tools/setkit/forge_model.h"
#include "tools/setkit/report.h"
#include "tools/setkit/utf8_source.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace setkit_test {
namespace {

// The question file the converter makes of a Shift-JIS source: the real program when it is
// built, else the model.
std::string Forge(const std::string& source) {
  if (std::string(SETFORGE_PROGRAM).empty()) return setkit::ForgeQuestionFile(source);
  TempDir dir;
  WriteFile(dir.File("set.txt"), source);
  int status = RunShell("cd '" + dir.Path().string() +
                        "' && '" SETFORGE_PROGRAM "' set </dev/null >/dev/null");
  EXPECT_EQ(status, 0);
  return ReadFile(dir.File("set.q"));
}

// Export, then import and convert again.
void ExpectRoundTrip(const std::string& stored) {
  std::string utf8;
  setkit::Report report;
  ASSERT_TRUE(setkit::ExportQuestionFile("set.q", stored, utf8, report))
      << (report.Items().empty() ? "" : setkit::FormatDiagnostic(report.Items()[0]));
  setkit::Utf8Conversion back = setkit::ConvertUtf8Source(utf8);
  ASSERT_TRUE(back.problems.empty()) << back.problems[0].text;
  EXPECT_EQ(Forge(back.sjis), stored);
}

struct Source {
  const char* name;
  std::string text; // Shift-JIS source bytes
};

void PrintTo(const Source& s, std::ostream* os) {
  *os << s.name;
}

std::string WithLine(int index, const std::string& line, std::string_view eol = "\r\n") {
  std::vector<std::string> lines = CleanSet();
  lines[index] = line;
  return JoinLines(lines, eol);
}

std::string WithoutLastLineEnd(std::string s) {
  s.resize(s.size() - 2);
  return s;
}

const Source Sources[] = {
    {"CleanSet", JoinLines(CleanSet())},
    {"LfLineEnds", JoinLines(CleanSet(), "\n")},
    {"NoLastLineEnd", WithoutLastLineEnd(JoinLines(CleanSet()))},
    {"LastLineOf127BytesWithoutLineEnd", WithoutLastLineEnd(WithLine(251, std::string(127, 'z')))},
    {"LongLines", WithLine(2, std::string(127, 'a')) + std::string(128, 'b') + "\r\n" +
                      std::string(254, 'c') + "\r\n" + std::string(300, 'd') + "\r\n"},
    {"ZeroByteInALine", WithLine(3, std::string("ab\0cd", 5))},
    {"EmptyLinesAfterTheSet", JoinLines(CleanSet()) + "\r\n\r\n\r\n"},
    {"ControlBytes", WithLine(3, "a\x0E"
                                 "b\x1B"
                                 "c\td\x7F"
                                 "e\x01")},
    // Codes no Unicode character gives back: JIS row 8 box drawing (imported as the NEC row),
    // the NEC half-width rows, IBM extensions, and bytes that are not Shift-JIS at all.
    {"CodesWithoutAnExactUnicodeForm",
     WithLine(4, "\x84\xA1\x86\xAE\x85\x40\xFA\x40\xED\x40\x87\x90\x81\xE0")},
    {"InvalidShiftJis", WithLine(5, "a\x82 b\x80\xA0\xFD\xFE\xFF"
                                    "c\x82")},
    {"BackslashesAndYen", WithLine(6, "\\x{41} \\x{ \\\\ \x5C"
                                      "100 ~")},
    {"HalfWidthKana", WithLine(7, "\xB6\xC0\xB6\xC5 \xDE\xDF")},
};

class RoundTrip : public ::testing::TestWithParam<Source> {};

TEST_P(RoundTrip, ExportImportAndConverterGiveBackTheSameFile) {
  ExpectRoundTrip(Forge(GetParam().text));
}

TEST_P(RoundTrip, TheModelOfTheConverterMakesTheSameBytesAsTheConverter) {
  if (std::string(SETFORGE_PROGRAM).empty()) GTEST_SKIP() << "setforge is not built";
  EXPECT_EQ(setkit::ForgeQuestionFile(GetParam().text), Forge(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Sources, RoundTrip, ::testing::ValuesIn(Sources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundTrip, ExportWritesPlainTextWhereItCan) {
  std::string stored = Forge(WithoutLastLineEnd(WithLine(4, "\x84\xA1"
                                                            "a\x0E")));
  std::string utf8;
  setkit::Report report;
  ASSERT_TRUE(setkit::ExportQuestionFile("set.q", stored, utf8, report));
  // One record a line, the last without a line end as in the source, and escapes only where
  // a character would not come back as the same bytes.
  EXPECT_EQ(utf8.substr(0, utf8.find('\n')), "Sample set");
  EXPECT_NE(utf8.find("\n\\x{84A1}a\\x{0E}\n"), std::string::npos) << utf8;
  EXPECT_NE(utf8.find("\n問題1の答えはどれ？\n"), std::string::npos);
  EXPECT_NE(utf8.back(), '\n');
}

struct Unexportable {
  const char* name;
  std::string stored;
  const char* message;
};

void PrintTo(const Unexportable& u, std::ostream* os) {
  *os << u.name;
}

const Unexportable Unexportables[] = {
    {"LineFeedInARecord", QuestionFileOf({"title", "a\nb"}),
     "set.q:2: error: record 2 holds the byte 0x0A, which no source line can carry; no source "
     "gives this file back byte for byte"},
    {"RecordLongerThanTheConverterWrites", QuestionFileOf({std::string(128, 'x')}),
     "set.q:1: error: record 1 is 128 bytes, and setforge writes at most 127 to a record; no "
     "source gives this file back byte for byte"},
    {"NoTerminatorAtTheEnd", QuestionFileOf({"title"}) + "\x60\x60",
     "set.q:2: error: the file ends inside record 2, before its terminator, which setforge "
     "always writes; no source gives this file back byte for byte"},
    {"MoreThanTheConverterReads", QuestionFileOf(std::vector<std::string>(257, "x")),
     "set.q: error: the file needs 257 source rows, and setforge converts no more than 256; no "
     "source gives this file back byte for byte"},
};

class ExportRefuses : public ::testing::TestWithParam<Unexportable> {};

TEST_P(ExportRefuses, AFileNoSourceGivesBack) {
  std::string utf8;
  setkit::Report report;
  EXPECT_FALSE(setkit::ExportQuestionFile("set.q", GetParam().stored, utf8, report));
  EXPECT_TRUE(utf8.empty());
  ASSERT_EQ(report.Items().size(), 1u);
  EXPECT_EQ(setkit::FormatDiagnostic(report.Items()[0]), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Files, ExportRefuses, ::testing::ValuesIn(Unexportables),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo sets, once the build has made their question files.
TEST(RoundTrip, DemoSets) {
  int found = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(DEMO_PLAY_DIR, ec)) {
    if (entry.path().extension() != ".q") continue;
    SCOPED_TRACE(entry.path().string());
    ExpectRoundTrip(ReadFile(entry.path().string()));
    ++found;
  }
  if (found == 0) GTEST_SKIP() << "no demo question files in " DEMO_PLAY_DIR;
}

} // namespace
} // namespace setkit_test
