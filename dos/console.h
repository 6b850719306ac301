// The program's standard output, console key input and exit. The game's standard output is the
// machine's DOS console; setforge's is the real terminal. The host installs the one that fits.
#pragma once

#include <cstdarg>

namespace dos {

class Console {
public:
  virtual ~Console() = default;
  virtual void Write(const char* bytes, int count) = 0; // standard output, unbuffered
  virtual void Clear() = 0;                             // the console's screen clear
  virtual int GetKey() = 0;                             // one key, no echo
};

void SetConsole(Console* console); // nullptr: bytes to the process's standard output
Console& CurrentConsole();

int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int vprintf(const char* format, va_list args);
int puts(const char* text); // the text and a line feed, as the C library does
void clrscr();              // clears the console's screen (setforge)
int getch();                // one key from the console, no echo

// Ends the program: throws pc98::ProgramExit, which unwinds its thread back to the host's
// start-up code with the status.
[[noreturn]] void exit(int status);

} // namespace dos
