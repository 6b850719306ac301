// The terminal front-end in real terminals, with ambiguous characters one column wide (tmux)
// and two (GNU screen with cjkwidth on, xterm with -cjk_width): every cell of the sampler's
// screen and of the game's question and boss screens is where the machine has it.
#include "cell_capture.h"
#include "common/question_file.h"
#include "game_paths.h"
#include "real_terminals.h"
#include "sampler_screen.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "text/unicode.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace testing_terminal {
namespace {

#ifdef SAMPLER_PROGRAM
// The build passes the sampler's path in as a macro; with no such macro the string stays empty and
// the sampler's test skips itself.
const std::string SamplerProgram = SAMPLER_PROGRAM;
#else
const std::string SamplerProgram;
#endif

// Each character becomes the bytes that UnicodeToSjis writes into the two-byte buffer. Only the
// `n` bytes it reports are added, so a one-byte character leaves no stray second byte in a record.
std::string Sjis(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) {
    std::uint8_t bytes[2];
    int n = text::UnicodeToSjis(cp, bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
  }
  return out;
}

// The command a terminal runs: `program` on the terminal front-end in `directory`, with nothing
// of the test's own settings.
std::string TerminalCommand(const std::string& program, const std::string& directory) {
  // The empty assignments override values inherited from the shell that runs the tests, which
  // would otherwise change what the program shows. `exec` puts the program in the shell's place,
  // and `&&` keeps it from running in the wrong directory when `cd` fails.
  return "cd " + ShellQuote(directory) +
         " && PC98_FRONTEND=terminal PC98_SCRIPT= PC98_AMBIWIDTH= PC98_KEYMAP= COLORTERM= exec " +
         ShellQuote(program);
}

class RealTerminalCells : public testing::TestWithParam<TerminalKind> {
protected:
  void SetUp() override { terminal_ = MakeRealTerminal(GetParam(), dir_.Path().string()); }
  void Start(const std::string& command) {
    std::string why;
    if (!terminal_->Start(command, why)) GTEST_SKIP() << why;
  }

  // A set whose first question holds characters of ambiguous width, with the demo's pictures;
  // the catalog names it alone.
  void MakeSet(const std::string& directory) {
    // Two records open the file, then each question adds five: its text, three answers and a "1".
    // The order is fixed, as nothing but position tells the records apart.
    std::vector<std::u32string> records = {U"幅の試験 ①", U"①と○、→とα"};
    for (int q = 1; q <= QuestionsPerSet; ++q) {
      // Only the first question carries the ambiguous characters in its text; the others are told
      // apart by the last digit of their number, so question 10 is 第0.
      records.push_back(q == 1 ? U"①と○はどちら？→α×β" : U"第" + std::u32string(1, U'0' + q % 10));
      records.push_back(U"①まる");
      records.push_back(U"○しるし");
      records.push_back(U"→やじるし Ωω");
      records.push_back(U"1");
    }
    std::string file;
    for (const std::u32string& r : records) {
      // Scrambling works on the Shift-JIS bytes, not on the characters, and the terminator after
      // each record is written unscrambled.
      for (char b : Sjis(r)) file += static_cast<char>(ScrambleByte(static_cast<std::uint8_t>(b)));
      file += static_cast<char>(Terminator);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a program opens it.
    std::ofstream(directory + "/wide.q", std::ios::binary) << file;
    std::ofstream(directory + "/quiz.cfg", std::ios::binary) << "wide.q\r\n";
    for (int n = 1; n <= 4; ++n) {
      std::string name = "quiz" + std::to_string(n) + ".gt3";
      std::filesystem::copy_file(std::filesystem::path(DemoPlayDir) / name,
                                 std::filesystem::path(directory) / name);
    }
  }

  // Declared before the terminal so that it is destroyed after it: the terminal keeps its scripts
  // and dumps in this directory.
  testing_support::TempDir dir_;
  std::unique_ptr<RealTerminal> terminal_;
};

TEST_P(RealTerminalCells, TheSamplerStandsWhereTheMachineHasIt) {
  if (SamplerProgram.empty()) GTEST_SKIP() << "the sampler was not built";
  Start(TerminalCommand(SamplerProgram, dir_.Path().string()));
  // The expected screen comes from the same SamplerScreen call that the sampler itself makes, so a
  // difference can only arise on the way from text memory to the terminal's cells.
  std::uint16_t chars[pc98::TextCells];
  SamplerScreen(chars);
  EXPECT_EQ(terminal_->WaitFor(FromTextMemory(chars)), "");
  terminal_->Key("Escape");
}

// The game runs twice on the same set. The headless run dumps its text screens to files, and these
// become the expectations for the run in the real terminal.
TEST_P(RealTerminalCells, TheQuestionAndTheBossScreenStandWhereTheMachineHasThem) {
  std::string why;
  if (!GameBuilt(why)) GTEST_SKIP() << why;
  std::string game = dir_.File("game");
  std::filesystem::create_directory(game);
  MakeSet(game);

  // The same screens from the headless host.
  std::ofstream(dir_.File("script")) << "run\ntext " << dir_.File("title.txt") << "\ntap KP1\nrun\n"
                                     << "text " << dir_.File("question.txt") << "\ntap SHIFT\nrun\n"
                                     << "text " << dir_.File("boss.txt") << "\ntap SHIFT\nrun\n"
                                     << "tap ESC\nrun\ntap ESC\nrun\n";
  // The script dumps each screen after a `run`, once the key before it has been dealt with. Its
  // keys are the machine's: KP1 and SHIFT here do what 1 and Tab do in the terminal below.
  int status = 0;
  RunCommand("cd " + ShellQuote(game) + " && PC98_FRONTEND=headless PC98_SCRIPT=" +
                 ShellQuote(dir_.File("script")) + " " + ShellQuote(QuizProgram) + " 2>&1",
             status);
  // The scripted run is expected to end with status 1. On any other status the dumps may be
  // missing or cut short, so the test stops before reading them.
  ASSERT_EQ(status, 1) << "the headless run";
  MachineScreen title = FromTextDump(testing_support::FileText(dir_.File("title.txt")));
  MachineScreen question = FromTextDump(testing_support::FileText(dir_.File("question.txt")));
  MachineScreen boss = FromTextDump(testing_support::FileText(dir_.File("boss.txt")));
  // Makes sure the dump really holds ambiguous characters; without them the comparison could pass
  // and say nothing about their width.
  ASSERT_NE(testing_support::FileText(dir_.File("question.txt")).find("①と○"), std::string::npos);

  Start(TerminalCommand(QuizProgram, game));
  EXPECT_EQ(terminal_->WaitFor(title), "") << "the title";
  terminal_->Key("1");
  EXPECT_EQ(terminal_->WaitFor(question), "") << "the first question";
  terminal_->Key("Tab");
  EXPECT_EQ(terminal_->WaitFor(boss), "") << "the boss screen";
  // The same dump is used a second time, which shows that the boss screen leaves nothing behind in
  // the terminal's cells.
  terminal_->Key("Tab");
  EXPECT_EQ(terminal_->WaitFor(question), "") << "the question again";
  terminal_->Key("Escape");
  EXPECT_EQ(terminal_->WaitFor(title), "") << "the title again";
  terminal_->Key("Escape");
}

INSTANTIATE_TEST_SUITE_P(Terminal, RealTerminalCells,
                         testing::Values(TerminalKind::Tmux, TerminalKind::ScreenCjk,
                                         TerminalKind::XtermCjk),
                         [](const testing::TestParamInfo<TerminalKind>& info) {
                           // The names become part of the test names, where googletest accepts
                           // only letters, digits and underscores, and they must differ from each
                           // other.
                           switch (info.param) {
                           case TerminalKind::Tmux:
                             return std::string("Tmux");
                           case TerminalKind::ScreenCjk:
                             return std::string("ScreenCjkWidth");
                           case TerminalKind::XtermCjk:
                             return std::string("XtermCjkWidth");
                           }
                           return std::string();
                         });

} // namespace
} // namespace testing_terminal
