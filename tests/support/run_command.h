// Runs a shell command for a test; its standard output, and in `status` its exit status
// (128 + the signal for a command ended by one, -1 when it could not be run).
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testing_support {

inline std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int raw = ::pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
  return out;
}

} // namespace testing_support
