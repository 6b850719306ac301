/*
 * Drives a terminal by running one tmux command per operation; the shared socket path is what lets
 * these separate processes reach the same server. Start must succeed before the screen, key and
 * resize calls, which address the session it names. Waiting is done by polling the captured
 * screen.
 */
#include "tmux_pane.h"

#include "game_paths.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace testing_terminal {

bool TmuxPane::Available() {
  int status = 0;
  RunCommand("command -v tmux >/dev/null 2>&1", status);
  return status == 0;
}

TmuxPane::TmuxPane(const std::string& directory)
    : socket_(directory + "/tmux.sock"), config_(directory + "/tmux.conf") {
  std::ofstream(config_) << "set -g status off\n";
}

TmuxPane::~TmuxPane() {
  if (started_) Tmux("kill-server");
}

std::string TmuxPane::Tmux(const std::string& arguments, int* status) {
  int s = 0;
  // The arguments go in unquoted, so callers quote their own; errors are dropped and show only in
  // the status.
  std::string out = RunCommand("tmux -S " + ShellQuote(socket_) + " -f " + ShellQuote(config_) +
                                   " " + arguments + " 2>/dev/null",
                               s);
  if (status) *status = s;
  return out;
}

bool TmuxPane::Start(const std::string& script_path, int columns, int rows) {
  int status = 0;
  // Quoted twice: the inner quotes are for the shell tmux starts, the outer for the one running
  // tmux.
  Tmux("new-session -d -s game -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
           " " + ShellQuote("sh " + ShellQuote(script_path)),
       &status);
  started_ = status == 0;
  return started_;
}

std::string TmuxPane::Screen() {
  return Tmux("capture-pane -p -t game");
}

std::string TmuxPane::Format(const std::string& format) {
  std::string out = Tmux("display -p -t game " + ShellQuote(format));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TmuxPane::Keys(const std::string& keys) {
  Tmux("send-keys -t game " + keys);
}

void TmuxPane::Resize(int columns, int rows) {
  Tmux("resize-window -t game -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

bool TmuxPane::WaitFor(const std::string& text, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The screen is read before the clock, so even a zero timeout looks once.
    if (Screen().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

} // namespace testing_terminal
