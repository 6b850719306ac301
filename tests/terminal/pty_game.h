// The game on a pseudo-terminal that the test plays itself: it reads every byte the game sends
// and answers the terminal's questions as a given terminal would, so the tests can check the
// exact sequences of the keyboard protocol, which tmux does not have.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace testing_terminal {

class PtyGame {
public:
  PtyGame() = default;
  ~PtyGame(); // ends the game if it still runs
  PtyGame(const PtyGame&) = delete;
  PtyGame& operator=(const PtyGame&) = delete;

  // The size of a cell in dots that the terminal reports (none unless set), before Start.
  void SetCellDots(int width, int height) { cell_width_ = width, cell_height_ = height; }
  void Signal(int signal);
  // The terminal takes a new size (the game is told as by any terminal).
  void Resize(int columns, int rows);

  // Starts the game in `directory` (the demo directory when empty), with `settings`
  // ("NAME=value") added to its environment.
  bool Start(std::string& error, const std::string& directory = "",
             const std::vector<std::string>& settings = {});
  // The same for another program of the build, with its arguments.
  bool StartProgram(std::string& error, const std::vector<std::string>& command,
                    const std::string& directory, const std::vector<std::string>& settings = {});
  // Closes the terminal's side, as a terminal window that is closed does: the game's terminal
  // is hung up.
  void HangUp();
  pid_t Pid() const { return pid_; }
  void Send(const std::string& bytes);
  // Waits until the output after `from` holds `text`; the position just after it, or npos.
  std::size_t WaitFor(const std::string& text, std::size_t from = 0, int timeout_ms = 15000);
  // The exit status (128 + n for signal n), or -1 when it has not ended in time.
  int Wait(int timeout_ms = 15000);
  const std::string& Output() const { return out_; }

  termios ModesBefore() const { return before_; }
  termios ModesNow() const;

private:
  void Pump(int timeout_ms);

  int master_ = -1;
  int cell_width_ = 0, cell_height_ = 0;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string out_;
  termios before_{};
};

} // namespace testing_terminal
