// A program the window tests start and end: the game, the X server, the X event watcher.
#pragma once

#include "support/run_command.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_window {

// The path of `name` on PATH, or empty.
std::string FindProgram(const std::string& name);

struct ChildOptions {
  std::vector<std::string> argv;      // argv[0] is the program's path
  std::vector<std::string> set_env;   // NAME=value, over the test's own environment
  std::vector<std::string> unset_env; // names taken out of it
  std::string directory;              // empty: the test's own
  std::string output;                 // file for standard output and error; empty: /dev/null
  int keep_fd = -1;                   // a descriptor the child keeps open
};

class ChildProcess {
public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Start(const ChildOptions& options, std::string& error);
  bool Running();
  // Waits up to timeout_ms for the end; the exit status, 128 + signal for a signal, or -1 when
  // it has not ended.
  int Wait(int timeout_ms);
  void Signal(int signal);
  // Ends it (SIGTERM, then SIGKILL after a while) if it still runs.
  void Stop();

private:
  pid_t pid_ = -1;
  int status_ = -1;
};

using testing_support::RunCommand;

} // namespace testing_window
