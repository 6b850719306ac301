// The game in a real terminal emulator (tmux): what the pane shows at each step of a short
// path, and the terminal as it was before on every way out.
#include "game_paths.h"
#include "support/temp_dir.h"
#include "tmux_pane.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace testing_terminal {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The rows of a captured screen.
std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::stringstream s(screen);
  for (std::string line; std::getline(s, line);) rows.push_back(line);
  return rows;
}

std::string Repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

class TerminalGameTest : public testing::Test {
protected:
  void SetUp() override {
    std::string why;
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!GameBuilt(why)) GTEST_SKIP() << why;
    pane_ = std::make_unique<TmuxPane>(dir_.Path().string());
  }

  // Starts the game in a pane of the given size; the script notes the terminal's modes before
  // and after, the game's process id and its exit status.
  void StartGame(int columns = 80, int rows = 25) {
    std::string d = dir_.Path().string();
    std::ofstream(dir_.File("run.sh"))
        << "ulimit -c 0\n"
        << "stty -g > " << ShellQuote(d + "/stty.before") << "\n"
        << "printf 'before the game\\n'\n"
        << "cd " << ShellQuote(DemoPlayDir) << " || exit 1\n"
        << "PC98_FRONTEND=terminal PC98_SCRIPT= COLORTERM= PC98_KEYMAP= sh -c "
        << ShellQuote("echo $$ > " + ShellQuote(d + "/pid") + "; exec " + ShellQuote(QuizProgram))
        << "\n"
        << "echo $? > " << ShellQuote(d + "/status.new") << "\n"
        << "stty -g > " << ShellQuote(d + "/stty.after") << "\n"
        << "mv " << ShellQuote(d + "/status.new") << " " << ShellQuote(d + "/status") << "\n"
        << "printf 'after the game\\n'\n"
        << "exec sleep 600\n"; // the pane stays as the game left it until the server ends
    ASSERT_TRUE(pane_->Start(dir_.File("run.sh"), columns, rows));
    ASSERT_TRUE(pane_->WaitFor("PALISANDER 1.10")) << pane_->Screen();
    ASSERT_TRUE(pane_->WaitFor("タイトル／出題")) << pane_->Screen();
  }

  pid_t GamePid() { return static_cast<pid_t>(std::stoi(ReadFile(dir_.File("pid")))); }

  // The game's exit status as the shell saw it (128 + n for signal n); -1 if it did not end.
  int ExitStatus(int timeout_ms = 15000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!std::filesystem::exists(dir_.File("status"))) {
      if (std::chrono::steady_clock::now() > end) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::stoi(ReadFile(dir_.File("status")));
  }

  // The terminal is as the shell had it: main screen with its text (unless a resize has moved
  // that into tmux's history), cursor shown, autowrap on, the same line settings.
  void ExpectRestored(bool resized = false) {
    ASSERT_TRUE(pane_->WaitFor("after the game")) << pane_->Screen();
    std::string screen = pane_->Screen();
    if (!resized) {
      EXPECT_NE(screen.find("before the game"), std::string::npos) << screen;
    }
    EXPECT_EQ(screen.find("PALISANDER"), std::string::npos) << screen;
    EXPECT_EQ(pane_->Format("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1");
    EXPECT_EQ(ReadFile(dir_.File("stty.after")), ReadFile(dir_.File("stty.before")));
  }

  // An interactive shell with job control in the demo directory, as a player starts the game
  // from; `Type` then sends a line to it.
  void StartShell() {
    std::ofstream(dir_.File("shell.sh"))
        << "ulimit -c 0\n"
        << "cd " << ShellQuote(DemoPlayDir) << " || exit 1\n"
        << "export PC98_FRONTEND=terminal PC98_SCRIPT= COLORTERM= PC98_KEYMAP= PS1='$ '\n"
        << "exec bash --norc --noprofile -i\n";
    ASSERT_TRUE(pane_->Start(dir_.File("shell.sh"), 80, 25));
    Type("stty -g > " + ShellQuote(dir_.File("stty.before")) + "; echo ready$((6*7))");
    ASSERT_TRUE(pane_->WaitFor("ready42")) << pane_->Screen();
  }
  void Type(const std::string& line) {
    pane_->Keys("-l " + ShellQuote(line));
    pane_->Keys("Enter");
  }
  // After the game has ended in the shell: the terminal as the shell had it.
  void ExpectShellRestored() {
    Type("stty -g > " + ShellQuote(dir_.File("stty.after")) + "; echo done$((6*7))");
    ASSERT_TRUE(pane_->WaitFor("done42")) << pane_->Screen();
    EXPECT_EQ(pane_->Screen().find("PALISANDER"), std::string::npos) << pane_->Screen();
    EXPECT_EQ(pane_->Format("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1");
    EXPECT_EQ(ReadFile(dir_.File("stty.after")), ReadFile(dir_.File("stty.before")));
  }

  testing_support::TempDir dir_;
  std::unique_ptr<TmuxPane> pane_;
};

TEST_F(TerminalGameTest, PlaysAShortPath) {
  StartGame();
  std::vector<std::string> title = Rows(pane_->Screen());
  ASSERT_GE(title.size(), 8u);
  EXPECT_EQ(title[1], "  PALISANDER 1.10");

  // Set 1: the frame down the left, the picture in half blocks on the right.
  pane_->Keys("1");
  ASSERT_TRUE(pane_->WaitFor("第1問")) << pane_->Screen();
  std::vector<std::string> rows = Rows(pane_->Screen());
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].rfind("┌─", 0), 0u) << rows[0];
  EXPECT_EQ(rows[24].rfind("└" + Repeat("─", 43) + "┘ ", 0), 0u) << rows[24];
  for (int r = 1; r < 24; ++r) EXPECT_EQ(rows[r].rfind("│", 0), 0u) << r << ": " << rows[r];
  std::size_t blocks = 0;
  for (std::size_t at = 0; (at = pane_->Screen().find("▀", at)) != std::string::npos; ++at)
    ++blocks;
  EXPECT_GT(blocks, 200u) << "the picture is missing";
  EXPECT_NE(pane_->Screen().find("答え >"), std::string::npos);

  // Two answers with the digits, one question each.
  pane_->Keys("1");
  ASSERT_TRUE(pane_->WaitFor("第2問")) << pane_->Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_NE(pane_->Screen().find("第2問"), std::string::npos) << "a tap answered two questions";
  pane_->Keys("2");
  ASSERT_TRUE(pane_->WaitFor("第3問")) << pane_->Screen();

  // Tab for the boss screen; it stays up until the next Tab.
  pane_->Keys("Tab");
  ASSERT_TRUE(pane_->WaitFor("ただいま、データの検索中．．．")) << pane_->Screen();
  std::string boss = pane_->Screen();
  EXPECT_EQ(Rows(boss)[0], ".seek");
  EXPECT_NE(boss.find("コマンド            |<A:>|"), std::string::npos) << boss;
  EXPECT_EQ(boss.find("第3問"), std::string::npos) << boss;
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_NE(pane_->Screen().find(".seek"), std::string::npos) << "a tap closed it again";
  pane_->Keys("Tab");
  ASSERT_TRUE(pane_->WaitFor("第3問")) << pane_->Screen();
  EXPECT_EQ(pane_->Screen().find(".seek"), std::string::npos);

  // ESC leaves the set, ESC on the title leaves the game.
  pane_->Keys("Escape");
  ASSERT_TRUE(pane_->WaitFor("タイトル／出題")) << pane_->Screen();
  pane_->Keys("Escape");
  EXPECT_EQ(ExitStatus(), 1);
  ExpectRestored();
}

struct WayOut {
  const char* name;
  int signal; // 0: Ctrl+C typed
  int status;
};

class WaysOut : public TerminalGameTest, public testing::WithParamInterface<WayOut> {};

TEST_P(WaysOut, RestoreTheTerminal) {
  StartGame();
  pane_->Keys("1");
  ASSERT_TRUE(pane_->WaitFor("第1問")) << pane_->Screen();
  if (GetParam().signal == 0)
    pane_->Keys("C-c");
  else
    ::kill(GamePid(), GetParam().signal);
  EXPECT_EQ(ExitStatus(), GetParam().status);
  ExpectRestored();
}

INSTANTIATE_TEST_SUITE_P(Terminal, WaysOut,
                         testing::Values(WayOut{"CtrlC", 0, 130},
                                         WayOut{"Sigterm", SIGTERM, 128 + SIGTERM},
                                         WayOut{"Sighup", SIGHUP, 128 + SIGHUP},
                                         WayOut{"Crash", SIGSEGV, 128 + SIGSEGV}),
                         [](const testing::TestParamInfo<WayOut>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TerminalGameTest, SuspendGivesTheTerminalBackUntilTheGameGoesOn) {
  StartGame();
  pane_->Keys("C-z");
  ASSERT_TRUE(pane_->WaitFor("before the game")) << pane_->Screen();
  EXPECT_EQ(pane_->Format("#{alternate_on} #{cursor_flag}"), "0 1");
  ::kill(GamePid(), SIGCONT);
  ASSERT_TRUE(pane_->WaitFor("タイトル／出題")) << pane_->Screen();
  EXPECT_EQ(pane_->Format("#{alternate_on} #{cursor_flag}"), "1 0");
  pane_->Keys("Escape");
  EXPECT_EQ(ExitStatus(), 1);
  ExpectRestored();
}

TEST_F(TerminalGameTest, ASuspendedGameKilledFromTheShellLeavesTheTerminalAsItWas) {
  StartShell();
  Type(QuizProgram);
  ASSERT_TRUE(pane_->WaitFor("タイトル／出題")) << pane_->Screen();
  pane_->Keys("C-z");
  ASSERT_TRUE(pane_->WaitFor("Stopped")) << pane_->Screen();
  EXPECT_EQ(pane_->Format("#{alternate_on} #{cursor_flag}"), "0 1");
  Type("kill %1"); // the shell sends SIGTERM, then SIGCONT so that a stopped job can take it
  Type("wait %1; echo \"killed $?\"");
  ASSERT_TRUE(pane_->WaitFor("killed 143")) << pane_->Screen();
  ExpectShellRestored();
}

TEST_F(TerminalGameTest, AGameBroughtBackWithFgIsDrawnAgainAndGoesOn) {
  StartShell();
  Type(QuizProgram);
  ASSERT_TRUE(pane_->WaitFor("タイトル／出題")) << pane_->Screen();
  pane_->Keys("C-z");
  ASSERT_TRUE(pane_->WaitFor("Stopped")) << pane_->Screen();
  Type("fg");
  ASSERT_TRUE(pane_->WaitFor("タイトル／出題")) << pane_->Screen();
  EXPECT_EQ(pane_->Format("#{alternate_on} #{cursor_flag}"), "1 0");
  pane_->Keys("1");
  ASSERT_TRUE(pane_->WaitFor("第1問")) << pane_->Screen();
  pane_->Keys("Escape");
  ASSERT_TRUE(pane_->WaitFor("タイトル／出題")) << pane_->Screen();
  pane_->Keys("Escape");
  // Typed before the game has ended, the command's first letter would follow the ESC as a key.
  for (int i = 0; i < 300 && pane_->Format("#{alternate_on}") != "0"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Type("echo \"game $?\"");
  ASSERT_TRUE(pane_->WaitFor("game 1")) << pane_->Screen();
  ExpectShellRestored();
}

TEST_F(TerminalGameTest, KeysTypedWhileTheTerminalIsTooSmallWaitForTheScreen) {
  StartGame();
  pane_->Resize(60, 20);
  ASSERT_TRUE(pane_->WaitFor("at least 80 x 25")) << pane_->Screen();
  // ESC on the title screen would end the game; typed blind, it waits instead.
  pane_->Keys("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("status"))) << "the game took a key unseen";
  pane_->Resize(80, 25);
  EXPECT_EQ(ExitStatus(), 1);
  ExpectRestored(true);
}

TEST_F(TerminalGameTest, ATooSmallTerminalAsksForMoreUntilItGrows) {
  StartGame();
  pane_->Resize(60, 20);
  ASSERT_TRUE(pane_->WaitFor("at least 80 x 25")) << pane_->Screen();
  EXPECT_NE(pane_->Screen().find("60 x 20"), std::string::npos) << pane_->Screen();
  pane_->Resize(80, 25);
  ASSERT_TRUE(pane_->WaitFor("PALISANDER 1.10")) << pane_->Screen();
  EXPECT_EQ(pane_->Screen().find("at least"), std::string::npos);
  // A larger terminal shows the screen in its middle.
  pane_->Resize(84, 27);
  ASSERT_TRUE(pane_->WaitFor("\n    PALISANDER 1.10")) << pane_->Screen();
  EXPECT_EQ(Rows(pane_->Screen())[2], "    PALISANDER 1.10");
  pane_->Keys("Escape");
  EXPECT_EQ(ExitStatus(), 1);
  ExpectRestored(true);
}

} // namespace
} // namespace testing_terminal
