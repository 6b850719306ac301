// The converter as a command of the real terminal.
#include "setforge/setforge.h"

#include "dos/console.h"
#include "dos/stdio.h"
#include "host/real_terminal.h"
#include "pc98/machine.h"
#include "text/printable.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  int status;
  {
    host::RealTerminal terminal;
    dos::SetConsole(&terminal);
    try {
      status = SetforgeMain(argc, argv);
    } catch (const pc98::ProgramExit& e) {
      status = e.status;
    }
    dos::SetConsole(nullptr);
  }
  // The converter's own message says only "file open error"; tell which file and why on the
  // error stream, which leaves the listing on standard output as the converter wrote it.
  const dos::OpenFailure& failure = dos::LastOpenFailure();
  if (status != 0 && failure.failed) {
    if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
    std::fprintf(stderr, "setforge: %s: %s\n", text::Printable(failure.name).c_str(),
                 failure.reason);
  }
  return status;
}
