// Where the built game and its demo directory are, for the tests that run it; empty when the
// build has neither.
#pragma once

#include "support/run_command.h"

#include <string>

namespace testing_terminal {

#ifdef QUIZ_PROGRAM
inline const std::string QuizProgram = QUIZ_PROGRAM;
inline const std::string SetforgeProgram = SETFORGE_PROGRAM;
#else
inline const std::string QuizProgram;
inline const std::string SetforgeProgram;
#endif
#ifdef DEMO_PLAY_DIR
inline const std::string DemoPlayDir = DEMO_PLAY_DIR;
#else
inline const std::string DemoPlayDir;
#endif

// The game and the demo directory are there; else the reason to skip.
bool GameBuilt(std::string& why);

using testing_support::RunCommand;

// Single-quoted for the shell.
std::string ShellQuote(const std::string& s);

} // namespace testing_terminal
