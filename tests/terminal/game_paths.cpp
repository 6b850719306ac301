#include "game_paths.h"

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace testing_terminal {

bool GameBuilt(std::string& why) {
  if (QuizProgram.empty()) {
    why = "this build has no game or demo directory";
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::exists(QuizProgram, ec) ||
      !std::filesystem::exists(std::filesystem::path(DemoPlayDir) / "quiz.cfg", ec)) {
    why = "the game or the demo directory has not been built";
    return false;
  }
  return true;
}

std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  int raw = ::pclose(p);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

} // namespace testing_terminal
