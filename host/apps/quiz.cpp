// The quiz game as a process: the host's start-up around the game's entry. The front-ends that
// were built with it come in as factories; CMake defines the macros below only when their
// libraries exist.
#include "dos/stdio.h"
#include "host/frontend.h"
#include "host/startup.h"
#include "quiz/quiz_main.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// The game opens each name its catalog lists; an empty name is a blank line of quiz.cfg, and
// its number is what the user needs to find it. The catalog is read as the game reads it:
// text mode, its first five lines.
std::string OpenWords(const char* name, const char*) {
  if (*name) return {};
  dos::FILE* cfg = dos::fopen("quiz.cfg", "rt");
  if (!cfg) return {};
  constexpr int CatalogLines = 5;
  std::string words;
  char line[66];
  for (int number = 1; number <= CatalogLines && words.empty(); ++number) {
    if (!dos::fgets(line, sizeof line, cfg)) break;
    std::string text = line;
    bool ended = !text.empty() && text.back() == '\n';
    if (text == "\n")
      words = "line " + std::to_string(number) + " of quiz.cfg is empty: it names no question file";
    // The rest of a long line is no line of its own.
    while (!ended && dos::fgets(line, sizeof line, cfg)) ended = std::string(line).back() == '\n';
  }
  dos::fclose(cfg);
  return words;
}

} // namespace

int main() {
  host::StartOptions options;
  options.program = "quiz";
#ifdef PALISANDER_WINDOW_HOST
  options.window = &host::MakeWindowFrontEnd;
#endif
#ifdef PALISANDER_TERMINAL_HOST
  options.terminal = &host::MakeTerminalFrontEnd;
#endif
  options.open_words = &OpenWords;
  int status = host::RunProgram(&QuizMain, options);
  // The game reads its catalog from where it is started, as it always did; say where to go.
  const dos::OpenFailure& failure = dos::LastOpenFailure();
  if (failure.failed && std::strcmp(failure.name, "quiz.cfg") == 0 &&
      std::strcmp(failure.reason, std::strerror(ENOENT)) == 0)
    std::cerr << "quiz: it reads quiz.cfg in the folder it starts in: start it in a game's "
                 "folder, or start palisander, which finds the demo itself\n";
  return status;
}
