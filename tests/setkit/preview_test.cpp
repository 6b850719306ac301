// setkit preview runs the game itself; its dumps are the truth that the layout check of
// setkit check must agree with.

#include "set_fixture.h"
#include "text/utf8.h"
#include "tools/setkit/line_breaks.h"
#include "tools/setkit/preview.h"
#include "tools/setkit/screen_layout.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace setkit_test {
namespace {

bool GameBuilt() {
  return !std::string(QUIZ_PROGRAM).empty() && std::filesystem::exists(QUIZ_PROGRAM) &&
         std::filesystem::exists(std::string(DEMO_PLAY_DIR) + "/quiz4.gt3");
}

#define SKIP_WITHOUT_GAME()                                                                        \
  if (!GameBuilt()) GTEST_SKIP() << "the game or the demo pictures are not built"

setkit::PreviewOptions Options(const std::string& q) {
  setkit::PreviewOptions o;
  o.question_file = q;
  o.quiz = QUIZ_PROGRAM;
  o.pictures = DEMO_PLAY_DIR;
  return o;
}

// The screens of a text preview: caption line, then the text screen's rows.
std::vector<std::vector<std::string>> Screens(const std::string& text) {
  std::vector<std::vector<std::string>> screens;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("== ", 0) == 0)
      screens.push_back({line});
    else if (!screens.empty())
      screens.back().push_back(line);
  }
  return screens;
}

// Screen row (1-based) of the first row holding `needle`, 0 when none does.
int RowOf(const std::vector<std::string>& screen, const std::string& needle) {
  for (std::size_t i = 1; i < screen.size(); ++i)
    if (screen[i].find(needle) != std::string::npos) return static_cast<int>(i);
  return 0;
}

// The text preview of a set of these records.
std::string TextPreview(const std::vector<std::string>& records) {
  TempDir dir;
  WriteFile(dir.File("set.q"), QuestionFileOf(records));
  setkit::PreviewOptions o = Options(dir.File("set.q"));
  o.text = true;
  std::ostringstream out, err;
  EXPECT_TRUE(setkit::Preview(o, out, err)) << err.str();
  return out.str();
}

struct Layout {
  const char* name;
  std::string text, choice1, choice2, choice3;
};

const std::string A = "\x82\xA0";      // あ, two columns
const std::string Narrow = "\x85\x40"; // NEC row 9, one column

const Layout Layouts[] = {
    {"Short", "q", "a", "b", "c"},
    {"QuestionFillsItsRow", std::string(40, 'q'), "a", "b", "c"},
    {"QuestionOneColumnOver", std::string(41, 'q'), "a", "b", "c"},
    {"DoubleByteAtTheRightEdge", std::string(39, 'q') + A, "a", "b", "c"},
    {"ChoiceFillsItsRow", "q", std::string(39, 'a'), "b", "c"},
    {"ChoiceDoubleByteAtTheRightEdge", "q", std::string(38, 'a') + A, "b", "c"},
    {"NarrowCharacters",
     [] {
       std::string s;
       for (int i = 0; i < 40; ++i) s += Narrow;
       return s;
     }(),
     "a", "b", "c"},
    {"LongestFields",
     std::string(1, 'q') +
         [] {
           std::string s;
           for (int i = 0; i < 64; ++i) s += A;
           return s;
         }(),
     std::string(64, 'a'), std::string(64, 'b'), std::string(64, 'c')},
    {"CarriageReturn", "abcdef\rxy", "a", "b", "c"},
    {"LineFeedsScrollOneRow", "q" + std::string(12, '\n'), "a", "b", "c"},
    {"LineFeedsScrollTheHeadingAway", "q" + std::string(13, '\n'), "a", "b", "c"},
    {"LineFeedsScrollTheQuestionAway", "q" + std::string(16, '\n'), "a", "b", "c"},
};

TEST(Preview, TheLayoutCheckAgreesWithTheGamesScreens) {
  SKIP_WITHOUT_GAME();
  std::vector<std::string> records = CleanSet();
  int n = sizeof Layouts / sizeof Layouts[0];
  for (int k = 1; k <= n; ++k) {
    const Layout& l = Layouts[k - 1];
    int r = QuestionLine(k);
    records[r] = l.text, records[r + 1] = l.choice1, records[r + 2] = l.choice2,
    records[r + 3] = l.choice3;
  }
  std::string text;
  ASSERT_NO_FATAL_FAILURE(text = TextPreview(records));
  auto screens = Screens(text);
  ASSERT_EQ(screens.size(), 52u) << text;
  for (int k = 1; k <= n; ++k) {
    const Layout& l = Layouts[k - 1];
    SCOPED_TRACE(l.name);
    const auto& screen = screens[k];
    int rows = setkit::QuestionScreenRows(k, l.text, l.choice1, l.choice2, l.choice3);
    int scrolled = std::max(0, rows - setkit::QuizWindowRows);
    // The window starts on screen row 2; its rows scroll off at the top.
    EXPECT_EQ(RowOf(screen, "答え >"), 1 + rows - scrolled);
    int heading = 3 - scrolled;
    EXPECT_EQ(RowOf(screen, "第" + std::to_string(k) + "問"), heading >= 2 ? heading : 0);
  }
}

// The rows the line-break check names are the rows the game shows, and preview marks them.
TEST(Preview, MarksTheRowsTheLineBreakCheckWarnsAbout) {
  SKIP_WITHOUT_GAME();
  std::vector<std::string> records = CleanSet();
  records[QuestionLine(1)] = Sjis("あいうえおかきくけこさしすせそたちつてと？");
  records[QuestionLine(2) + 2] = Sjis("アイウエオカキクケコサシスセソタチツテッ");
  records[QuestionLine(3)] =
      Sjis("あいうえおかきくけこさしすせそたちつてNaCl") + std::string(12, '\n');
  // Rows written over after a carriage return, one with half a full-width character left.
  records[QuestionLine(4)] = Sjis("あいうえおかきくけこさしすせそたちつてと？あい") + "\rx";
  records[QuestionLine(5)] =
      std::string(39, 'a') + "\r" + std::string(39, 'b') + Sjis("「マリモ」");
  std::string text;
  ASSERT_NO_FATAL_FAILURE(text = TextPreview(records));
  auto screens = Screens(text);
  ASSERT_EQ(screens.size(), 52u) << text;
  std::vector<setkit::BadBreak> breaks = setkit::FindBadBreaks(records);
  ASSERT_EQ(breaks.size(), 5u);
  for (const setkit::BadBreak& b : breaks) {
    int q = (b.record - 2) / 5 + 1;
    const auto& screen = screens[q];
    SCOPED_TRACE(screen[0]);
    int row = 0;
    for (std::size_t i = 1; i < screen.size(); ++i)
      if (screen[i].find("  <- ") != std::string::npos) row = static_cast<int>(i);
    ASSERT_GT(row, 0) << text;
    // The window's rows stand between the frame's sides.
    EXPECT_NE(screen[row].find("│" + text::SjisToUtf8(b.upper)), std::string::npos);
    EXPECT_NE(screen[row + 1].find("│" + text::SjisToUtf8(b.lower) + " "), std::string::npos);
    EXPECT_EQ(screen[row + 1].substr(screen[row + 1].size() - 4), "  <-");
  }
}

// Columns a row of the question screen takes in a terminal that gives box pieces `ambiguous`
// columns: ASCII one, the frame's pieces `ambiguous`, the rest two.
int TerminalColumns(const std::string& utf8, int ambiguous) {
  int columns = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      columns += 1, i += 1;
      continue;
    }
    bool box = utf8.compare(i, 2, "\xE2\x94") == 0 || utf8.compare(i, 2, "\xE2\x95") == 0;
    columns += box ? ambiguous : 2;
    i += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  }
  return columns;
}

TEST(Preview, TextLinesUpInATerminalOfEitherWidth) {
  SKIP_WITHOUT_GAME();
  TempDir dir;
  WriteFile(dir.File("set.q"), QuestionFileOf(CleanSet()));
  std::vector<std::vector<std::string>> screens[3];
  for (int ambiguous : {0, 1, 2}) {
    setkit::PreviewOptions o = Options(dir.File("set.q"));
    o.text = true;
    o.ambiguous = ambiguous;
    std::ostringstream out, err;
    ASSERT_TRUE(setkit::Preview(o, out, err)) << err.str();
    screens[ambiguous] = Screens(out.str());
    ASSERT_EQ(screens[ambiguous].size(), 52u);
  }
  // The frame of the first question: its right side 44 columns in, in either terminal.
  for (int ambiguous : {1, 2}) {
    for (int row : {1, 2, 24, 25}) {
      const std::string& line = screens[ambiguous][1][row];
      std::string before = line.substr(0, line.rfind("\xE2")); // up to the last box piece
      EXPECT_EQ(TerminalColumns(before, ambiguous), 44)
          << "width " << ambiguous << ", row " << row << ": " << line;
    }
  }
  // Where box pieces take two columns, the frame goes out as the game's text dump has it.
  EXPECT_EQ(screens[2][1][1], screens[0][1][1]);
  EXPECT_NE(screens[1][1][1], screens[0][1][1]);
}

TEST(Preview, WritesEveryScreenAndAnIndexAsTheGameDumpsThem) {
  SKIP_WITHOUT_GAME();
  TempDir dir;
  WriteFile(dir.File("set.q"), QuestionFileOf(CleanSet()));
  std::ostringstream out, err;
  ASSERT_TRUE(setkit::Preview(
      [&] {
        setkit::PreviewOptions o = Options(dir.File("set.q"));
        o.out_dir = dir.File("preview");
        return o;
      }(),
      out, err))
      << err.str();
  std::string index = ReadFile(dir.File("preview/index.html"));
  for (const std::string& screen : setkit::PreviewScreens()) {
    EXPECT_TRUE(std::filesystem::exists(dir.File("preview/" + screen + ".png"))) << screen;
    EXPECT_NE(index.find("src=\"" + screen + ".png\""), std::string::npos) << screen;
  }
  // The game's own dump of question 1, taken by hand, is the preview's picture of it.
  std::filesystem::create_directory(dir.File("game"));
  for (const char* f : {"quiz1.gt3", "quiz2.gt3", "quiz3.gt3", "quiz4.gt3"})
    std::filesystem::copy_file(std::string(DEMO_PLAY_DIR) + "/" + f, dir.File("game/") + f);
  std::filesystem::copy_file(dir.File("set.q"), dir.File("game/set.q"));
  WriteFile(dir.File("game/quiz.cfg"), "set.q\r\n");
  WriteFile(dir.File("game/s.script"),
            "run\ntap KP1\nrun\npng q01.png\ntap ESC\nrun\ntap ESC\nrun\n");
  EXPECT_EQ(RunShell("cd '" + dir.File("game") +
                     "' && PC98_FRONTEND=headless PC98_SCRIPT=s.script '" + QUIZ_PROGRAM +
                     "' >/dev/null 2>&1"),
            1);
  EXPECT_EQ(ReadFile(dir.File("game/q01.png")), ReadFile(dir.File("preview/q01.png")));
}

TEST(Preview, ReportsAGameThatCannotBeFound) {
  TempDir dir;
  WriteFile(dir.File("set.q"), QuestionFileOf(CleanSet()));
  setkit::PreviewOptions o = Options(dir.File("set.q"));
  o.quiz = dir.File("no-such-game");
  o.pictures = dir.Path().string(); // the game never gets to them
  for (const char* f : {"quiz1.gt3", "quiz2.gt3", "quiz3.gt3", "quiz4.gt3"})
    WriteFile(dir.File(f), "");
  o.text = true;
  std::ostringstream out, err;
  EXPECT_FALSE(setkit::Preview(o, out, err));
  EXPECT_NE(err.str().find("cannot run " + o.quiz + ": No such file or directory"),
            std::string::npos)
      << err.str();
}

} // namespace
} // namespace setkit_test
