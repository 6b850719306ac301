/*
 * Tells tests whether the built game can be run, with the reason if not, and quotes strings for a
 * shell.
 */
#include "game_paths.h"

#include <filesystem>

namespace testing_terminal {

bool GameBuilt(std::string& why) {
  if (QuizProgram.empty() || DemoPlayDir.empty()) {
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

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    // Closes the quotes, adds an escaped quote and reopens them: a'b becomes 'a'\''b'.
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

} // namespace testing_terminal
