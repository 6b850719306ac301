// Terminals as Debian ships them, each running a command in 80 x 25 cells and showing back what
// it holds cell by cell (cell_capture.h): tmux, which gives ambiguous characters one column;
// GNU screen with `cjkwidth on` (run inside a tmux pane of its own) and xterm with -cjk_width
// (under a virtual X server), which give them two.
#pragma once

#include "cell_capture.h"

#include <memory>
#include <string>

namespace testing_terminal {

class RealTerminal {
public:
  virtual ~RealTerminal() = default;
  virtual int Ambiguous() const = 0; // the columns it gives an ambiguous character
  // Starts it running the shell command `command`; false with the reason to skip.
  virtual bool Start(const std::string& command, std::string& why) = 0;
  virtual CapturedScreen Capture() = 0;
  virtual void Key(const std::string& name) = 0; // tmux's and xdotool's names: 1, Tab, Escape

  // Captures until the screen shows `machine` (empty), or gives up after `timeout_ms` with
  // the differences of the last capture.
  std::string WaitFor(const MachineScreen& machine, int timeout_ms = 15000);
};

enum class TerminalKind { Tmux, ScreenCjk, XtermCjk };

// A terminal of the kind, with its files in `directory`.
std::unique_ptr<RealTerminal> MakeRealTerminal(TerminalKind kind, const std::string& directory);

} // namespace testing_terminal
