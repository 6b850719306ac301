// Where the built game and its demo directory are, for the tests that run it; empty when the
// build has neither.
#pragma once

#include <string>

namespace testing_terminal {

#ifdef QUIZ_PROGRAM
inline const std::string QuizProgram = QUIZ_PROGRAM;
inline const std::string DemoPlayDir = DEMO_PLAY_DIR;
#else
inline const std::string QuizProgram;
inline const std::string DemoPlayDir;
#endif

// The game and the demo directory are there; else the reason to skip.
bool GameBuilt(std::string& why);

// Runs a shell command; its standard output, and the exit status in `status`.
std::string RunCommand(const std::string& command, int& status);

// Single-quoted for the shell.
std::string ShellQuote(const std::string& s);

} // namespace testing_terminal
