// A front-end shows the machine's screen somewhere and feeds it keys: a window, the terminal,
// or nothing at all (headless, driven by a script). The start-up code picks one, builds the
// machine and hands both to it; nothing of the program knows which one runs it.
#pragma once

#include "pc98/machine.h"

#include <memory>
#include <string>

namespace host {

class FrontEnd {
public:
  virtual ~FrontEnd() = default;

  // The machine clock this front-end wants: real time for the interactive ones, virtual time
  // for a scripted run.
  virtual pc98::ClockKind Clock() const = 0;

  // Runs the program on the machine, which the start-up code has prepared (current machine
  // set, DOS console in its start state): starts entry with machine.Start, drives it until it
  // ends, shuts its own display down (a terminal restored, a window closed), and returns the
  // process's exit status: the program's own, or the front-end's for a failure of its own
  // (1 when it cannot start, for example a font file missing; a script run has its own
  // codes). Messages for the user go to standard error, prefixed with the program's name.
  virtual int Run(pc98::Machine& machine, pc98::GuestEntry entry) = 0;
};

// Builds a front-end for the program called `program` (for its messages), or returns nullptr
// and puts the reason in `why` ("no display can be opened", "standard input is not a
// terminal"), which the start-up code shows the user.
using FrontEndFactory = std::unique_ptr<FrontEnd> (*)(const char* program, std::string& why);

// The optional front-ends, each in its own library (host/window, host/terminal). A program
// that links one passes its factory to RunProgram (see host/apps/quiz.cpp); no object is
// registered behind the linker's back, since a static library drops what nobody references.
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const char* program, std::string& why);
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const char* program, std::string& why);

} // namespace host
