// Signals that reach a program on a terminal of the test's own: a hung-up terminal ends the game
// without a race between its handlers and its threads (the thread sanitizer's build writes
// what it finds into a file that must stay absent), and the converter killed while it waits for
// a key gives the terminal its echo back.
#include "game_paths.h"
#include "pty_game.h"
#include "support/temp_dir.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace testing_terminal {
namespace {

namespace fs = std::filesystem;

// Sanitizer reports of the program, as files in `dir`; none when the build has no sanitizer.
std::vector<std::string> Reports(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("report", 0) == 0) found.push_back(e.path());
  return found;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TerminalSignals : public testing::Test {
protected:
  void SetUp() override {
    if (QuizProgram.empty() || !fs::exists(QuizProgram)) GTEST_SKIP() << "the game is not built";
  }
  std::vector<std::string> Settings() const {
    std::string reports = dir_.File("report");
    return {"TSAN_OPTIONS=log_path=" + reports, "ASAN_OPTIONS=log_path=" + reports,
            "UBSAN_OPTIONS=log_path=" + reports};
  }
  testing_support::TempDir dir_;
};

TEST_F(TerminalSignals, AHungUpTerminalEndsTheGame) {
  // An empty catalog: the title screen comes up and waits, with no file the game needs.
  std::ofstream(dir_.File("quiz.cfg")).close();
  PtyGame game;
  std::string error;
  ASSERT_TRUE(game.StartProgram(error, {QuizProgram}, dir_.Path(), Settings())) << error;
  ASSERT_NE(game.WaitFor("\x1b[?1049h"), std::string::npos) << game.Output();
  ASSERT_NE(game.WaitFor("1.10"), std::string::npos) << game.Output();
  game.HangUp();
  EXPECT_EQ(game.Wait(), 128 + SIGHUP);
  for (const std::string& report : Reports(dir_.Path())) ADD_FAILURE() << Slurp(report);
}

TEST_F(TerminalSignals, TheConverterKilledAtItsKeyWaitGivesTheEchoBack) {
  std::ofstream(dir_.File("set.txt")) << "title\r\nnote\r\n";
  PtyGame run;
  std::string error;
  ASSERT_TRUE(run.StartProgram(error, {SetforgeProgram, "set"}, dir_.Path(), Settings())) << error;
  ASSERT_NE(run.WaitFor("Strike any key"), std::string::npos) << run.Output();
  // The key wait has the terminal raw: no echo, no line editing.
  for (int i = 0; i < 500 && (run.ModesNow().c_lflag & ECHO); ++i) ::usleep(10'000);
  ASSERT_FALSE(run.ModesNow().c_lflag & ECHO);
  ::kill(run.Pid(), SIGTERM);
  EXPECT_EQ(run.Wait(), 128 + SIGTERM);
  const termios before = run.ModesBefore(), after = run.ModesNow();
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "echo and line editing as they were";
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  for (const std::string& report : Reports(dir_.Path())) ADD_FAILURE() << Slurp(report);
}

} // namespace
} // namespace testing_terminal
