// One tmux server of the test's own (its socket in the test's directory, no user settings)
// with one pane of a given size running a shell script, for playing the game in a real
// terminal emulator and reading what its screen shows.
#pragma once

#include <string>

namespace testing_terminal {

class TmuxPane {
public:
  static bool Available();

  explicit TmuxPane(const std::string& directory);
  ~TmuxPane(); // ends the server and what runs in it
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool Start(const std::string& script_path, int columns, int rows);
  std::string Screen();                          // the pane's text, one line per row
  std::string Format(const std::string& format); // tmux's display -p
  void Keys(const std::string& keys);            // tmux key names, one argument each
  void Resize(int columns, int rows);

  // Waits until the screen holds `text` (true), or gives up after `timeout_ms` (false).
  bool WaitFor(const std::string& text, int timeout_ms = 15000);

private:
  std::string Tmux(const std::string& arguments, int* status = nullptr);

  std::string socket_, config_;
  bool started_ = false;
};

} // namespace testing_terminal
