// The quiz game as a process: the host's start-up around the game's entry. The front-ends that
// were built with it come in as factories; CMake defines the macros below only when their
// libraries exist.
#include "host/frontend.h"
#include "host/startup.h"
#include "quiz/quiz_main.h"

int main() {
  host::StartOptions options;
  options.program = "quiz";
#ifdef PALISANDER_WINDOW_HOST
  options.window = &host::MakeWindowFrontEnd;
#endif
#ifdef PALISANDER_TERMINAL_HOST
  options.terminal = &host::MakeTerminalFrontEnd;
#endif
  return host::RunProgram(&QuizMain, options);
}
