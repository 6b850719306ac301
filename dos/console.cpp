// The program's standard output and console keys, through whichever console the host put in
// place.
#include "dos/console.h"

#include "dos/stdio.h"
#include "pc98/guest.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace dos {

namespace {

// Without a host console: bytes to the process's standard output, no screen to clear and no
// key to wait for.
class ProcessOutput : public Console {
public:
  void Write(const char* bytes, int count) override {
    while (count > 0) {
      ssize_t n = ::write(STDOUT_FILENO, bytes, static_cast<size_t>(count));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      bytes += n;
      count -= static_cast<int>(n);
    }
  }
  void Clear() override {}
  int GetKey() override { return -1; }
};

Console* installed = nullptr;

} // namespace

void SetConsole(Console* console) {
  installed = console;
}

Console& CurrentConsole() {
  static ProcessOutput process_output;
  return installed ? *installed : process_output;
}

int vprintf(const char* format, va_list args) {
  char text[512];
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(text, sizeof text, format, args);
  if (n < 0) {
    va_end(again);
    return n;
  }
  if (n < static_cast<int>(sizeof text)) {
    CurrentConsole().Write(text, n);
  } else {
    // Longer than the buffer: format again into room of the right size, so nothing is cut.
    std::vector<char> longer(static_cast<size_t>(n) + 1);
    std::vsnprintf(longer.data(), longer.size(), format, again);
    CurrentConsole().Write(longer.data(), n);
  }
  va_end(again);
  return n;
}

int printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vprintf(format, args);
  va_end(args);
  return n;
}

int puts(const char* text) {
  CurrentConsole().Write(text, static_cast<int>(std::strlen(text)));
  CurrentConsole().Write("\n", 1);
  return 1;
}

void clrscr() {
  CurrentConsole().Clear();
}

int getch() {
  return CurrentConsole().GetKey();
}

void exit(int status) {
  // As the run time's exit: open streams are flushed and closed first.
  fcloseall();
  throw pc98::ProgramExit{status};
}

} // namespace dos
