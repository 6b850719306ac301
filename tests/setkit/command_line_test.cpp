// setkit as an author runs it: exit statuses of check, and a clean UTF-8 set taken through
// import, check, setforge and preview by the real programs to a set the game plays.

#include "set_fixture.h"
#include "text/utf8.h"
#include "tools/setkit/commands.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace setkit_test {
namespace {

// One run of check on a single file. The test takes a clean set and replaces just the answer of
// question 1, so the status and the summary of a row follow from that one line, or from the file
// not being there.
struct CheckRun {
  const char* name;
  std::vector<std::string> options;
  // An empty string is not nullptr: the file is still written, with an empty answer line.
  const char* answer; // of question 1; nullptr: the file is missing
  int status;
  // Compared with the last line of the output only, so the wording of the diagnostics before it is
  // free to change here.
  const char* summary;
};

// GoogleTest finds this through the namespace of the type; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const CheckRun& c, std::ostream* os) {
  *os << c.name;
}

// The two rows with the answer " 1" show what --strict changes: the summary stays the same while
// the status goes from 0 to 1. An error needs no --strict to give 1.
const CheckRun CheckRuns[] = {
    {"Clean", {}, "1", 0, "checked 1 file: no problems"},
    {"CleanStrict", {"--strict"}, "1", 0, "checked 1 file: no problems"},
    {"WarningOnly", {}, " 1", 0, "checked 1 file: 1 warning"},
    {"WarningStrict", {"--strict"}, " 1", 1, "checked 1 file: 1 warning"},
    {"Error", {}, "", 1, "checked 1 file: 1 error"},
    {"MissingFile", {}, nullptr, 1, "checked 1 file: 1 error"},
};

class CheckStatus : public ::testing::TestWithParam<CheckRun> {};

TEST_P(CheckStatus, FollowsWhatWasFound) {
  const CheckRun& c = GetParam();
  TempDir dir;
  std::string path = dir.File("set.txt");
  if (c.answer) {
    std::vector<std::string> lines = CleanSet();
    // A question takes five lines: its text, three choices and the answer. Question 1 starts at
    // index 2, after title and description, so its answer is at index 6.
    lines[QuestionLine(1) + 4] = c.answer;
    WriteFile(path, JoinLines(lines));
  }
  std::vector<std::string> args = c.options;
  args.push_back(path);
  std::ostringstream out, err;
  EXPECT_EQ(setkit::RunCheck(args, out, err), c.status);
  std::string text = out.str();
  ASSERT_FALSE(text.empty());
  // pop_back needs a non-empty string, hence the ASSERT. With the last line end gone, rfind finds
  // the one before the summary; if the summary stands alone, npos + 1 wraps to 0 and the whole
  // text is taken.
  text.pop_back();
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.summary) << text;
}

INSTANTIATE_TEST_SUITE_P(Runs, CheckStatus, ::testing::ValuesIn(CheckRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, SeveralFilesInOneRun) {
  TempDir dir;
  std::vector<std::string> lines = CleanSet();
  WriteFile(dir.File("a.txt"), JoinLines(lines));
  lines[QuestionLine(2) + 4] = "9";
  WriteFile(dir.File("b.txt"), JoinLines(lines));
  std::ostringstream out, err;
  EXPECT_EQ(setkit::RunCheck({dir.File("a.txt"), dir.File("b.txt")}, out, err), 1);
  // The whole output is compared: the clean file shows up only in the count, and one bad file is
  // enough for status 1.
  EXPECT_EQ(out.str(), dir.File("b.txt") +
                           ":12: error: the answer of question 2 is \"9\"; the game reads it as 9, "
                           "so no choice is right and every answer to question 2 is judged "
                           "wrong; write 1, 2 or 3\nchecked 2 files: 1 error\n");
}

TEST(CommandLine, ADirectoryIsNoSet) {
  TempDir dir;
  std::ostringstream out, err;
  EXPECT_EQ(setkit::RunCheck({dir.Path().string()}, out, err), 1);
  // A path that cannot be read still counts as a checked file with one error.
  EXPECT_EQ(out.str(), dir.Path().string() + ": error: cannot read it: " + std::strerror(EISDIR) +
                           "\nchecked 1 file: 1 error\n");
}

TEST(CommandLine, UnknownCommandsAndOptionsAreUsageErrors) {
  std::ostringstream out, err;
  EXPECT_EQ(setkit::RunCheck({}, out, err), setkit::UsageStatus);
  EXPECT_EQ(setkit::RunCheck({"--loose", "set.txt"}, out, err), setkit::UsageStatus);
  EXPECT_EQ(setkit::RunExport({}, out, err), setkit::UsageStatus);
  // One operand is too few: a preview takes the question file and the directory to write.
  EXPECT_EQ(setkit::RunPreview({"set.q"}, out, err), setkit::UsageStatus);
}

// Makes one shell word of a path with blanks; s must hold no single quote itself.
std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// What an author brings, each a clean set of the same 50 questions and answers.
struct AuthorFile {
  const char* name;
  // Goes into the shell command unquoted, so it must hold no blanks or shell characters.
  const char* file;
  std::string bytes;
};

void PrintTo(const AuthorFile& f, std::ostream* os) {
  *os << f.name;
}

std::string CleanUtf8Source() {
  std::string utf8;
  for (const std::string& line : CleanSet()) utf8 += text::SjisToUtf8(line) + "\n";
  return utf8;
}

const AuthorFile AuthorFiles[] = {
    {"Utf8Source", "myset.utf8.txt", CleanUtf8Source()},
    {"JapaneseSpreadsheet", "myset.csv", JapaneseSpreadsheetCsv()},
    {"Aiken", "myset-aiken.txt", JoinLines(AikenLines("Sample set\nA set for the checks"), "\n")},
};

class AuthorFileBecomesAPlayableSet : public ::testing::TestWithParam<AuthorFile> {};

TEST_P(AuthorFileBecomesAPlayableSet, ThroughImportConverterAndPreview) {
  // Copying the four picture files further down would throw if they were missing, so the test
  // skips first; quiz4.gt3 answers for all four.
  if (std::string(SETFORGE_PROGRAM).empty() || std::string(QUIZ_PROGRAM).empty() ||
      !std::filesystem::exists(QUIZ_PROGRAM) ||
      !std::filesystem::exists(std::string(DEMO_PLAY_DIR) + "/quiz4.gt3"))
    GTEST_SKIP() << "the converter, the game or the demo pictures are not built";
  TempDir dir;
  WriteFile(dir.File(GetParam().file), GetParam().bytes);
  // Every command starts with its own cd, because each RunShell call is a shell of its own and the
  // file names are relative.
  std::string setkit = Quoted(SETKIT_PROGRAM), cd = "cd " + Quoted(dir.Path().string()) + " && ";
  EXPECT_EQ(RunShell(cd + setkit + " import --strict " + GetParam().file + " myset.txt >/dev/null"),
            0);
  EXPECT_EQ(RunShell(cd + setkit + " check --strict myset.txt >/dev/null"), 0);
  // setforge takes the name without an extension and turns myset.txt into myset.q, which the next
  // steps read. With /dev/null as input, a prompt would meet end of file instead of waiting for a
  // key.
  EXPECT_EQ(RunShell(cd + Quoted(SETFORGE_PROGRAM) + " myset </dev/null >/dev/null"), 0);
  EXPECT_EQ(RunShell(cd + setkit + " check --strict myset.q >/dev/null"), 0);
  EXPECT_EQ(RunShell(cd + setkit + " preview --pictures " + Quoted(DEMO_PLAY_DIR) +
                     " myset.q preview >/dev/null"),
            0);
  EXPECT_TRUE(std::filesystem::exists(dir.File("preview/index.html")));

  // Played through with every right answer, it scores 50 of 50.
  std::filesystem::create_directory(dir.File("play"));
  for (const char* f : {"quiz1.gt3", "quiz2.gt3", "quiz3.gt3", "quiz4.gt3"})
    std::filesystem::copy_file(std::string(DEMO_PLAY_DIR) + "/" + f, dir.File("play/") + f);
  std::filesystem::copy_file(dir.File("myset.q"), dir.File("play/myset.q"));
  WriteFile(dir.File("play/quiz.cfg"), "myset.q\r\n");
  std::string script = "run\ntap KP1\nrun\n";
  // The right answers of the clean set run 1, 2, 3, 1 and so on, which (k - 1) % 3 + 1 repeats:
  // question 4 gets KP1 and question 50 gets KP2.
  for (int k = 1; k <= 50; ++k) script += "tap KP" + std::to_string((k - 1) % 3 + 1) + "\nrun\n";
  script += "text result.txt\ntap RETURN\nrun\ntap ESC\nrun\n";
  WriteFile(dir.File("play/play.script"), script);
  // This run is expected to end with status 1, unlike the tools above; the score is proved by the
  // text saved in result.txt.
  EXPECT_EQ(RunShell("cd " + Quoted(dir.File("play")) +
                     " && PC98_FRONTEND=headless PC98_SCRIPT=play.script " + Quoted(QUIZ_PROGRAM) +
                     " >/dev/null 2>&1"),
            1);
  EXPECT_NE(ReadFile(dir.File("play/result.txt")).find("50問中 : 正解 50問 : 正答率 100％"),
            std::string::npos)
      << ReadFile(dir.File("play/result.txt"));
}

INSTANTIATE_TEST_SUITE_P(Files, AuthorFileBecomesAPlayableSet, ::testing::ValuesIn(AuthorFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace setkit_test
