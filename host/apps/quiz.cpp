// The quiz game as a process: the host's start-up around the game's entry. The front-ends that
// were built with it come in as factories; CMake defines the macros below only when their
// libraries exist.
#include "dos/stdio.h"
#include "host/frontend.h"
#include "host/startup.h"
#include "quiz/quiz_main.h"

#include <cstring>
#include <iostream>

int main() {
  host::StartOptions options;
  options.program = "quiz";
#ifdef PALISANDER_WINDOW_HOST
  options.window = &host::MakeWindowFrontEnd;
#endif
#ifdef PALISANDER_TERMINAL_HOST
  options.terminal = &host::MakeTerminalFrontEnd;
#endif
  int status = host::RunProgram(&QuizMain, options);
  // The game reads its catalog from where it is started, as it always did; say where to go.
  const dos::OpenFailure& failure = dos::LastOpenFailure();
  if (failure.failed && std::strcmp(failure.name, "quiz.cfg") == 0)
    std::cerr << "quiz: it reads quiz.cfg in the folder it starts in: start it in a game's "
                 "folder, or start palisander, which finds the demo itself\n";
  return status;
}
