// The process start-up of a program on the machine. The programs take no arguments of their
// own; the host reads its settings from the environment:
//   PC98_FRONTEND  window | terminal | headless. Unset: headless when PC98_SCRIPT is set, else
//                  the window where a display can be opened, else the terminal where standard
//                  input and output are terminals.
//   PC98_SCRIPT    the script of a headless run (host/script.h).
//   PC98_FONT_DIR  where the bitmap fonts are (host/font.h).
#pragma once

#include "host/frontend.h"
#include "host/session_recorder.h"
#include "pc98/machine.h"

#include <iosfwd>
#include <string>

namespace host {

// What a program can say about a file it failed to open better than the host can (the game
// knows that an empty name is a blank line of its catalog); empty to leave it to the host.
using OpenFailureWords = std::string (*)(const char* name, const char* reason);

struct StartOptions {
  const char* program = "program";       // the name messages start with
  FrontEndFactory window = nullptr;      // nullptr: this program has no window host
  FrontEndFactory terminal = nullptr;    // nullptr: no terminal host
  OpenFailureWords open_words = nullptr; // nullptr: the host's own words
};

// The whole life of the process after main: picks the front-end from the environment, runs
// the program on it, and returns the exit status for main to return. A setting that cannot
// be met gets a message on standard error and status 1.
int RunProgram(pc98::GuestEntry entry, const StartOptions& options);

// The settings the choice depends on, read once from the environment and the standard
// streams, so the choice itself can be tested.
struct StartEnvironment {
  bool has_frontend = false;
  std::string frontend; // PC98_FRONTEND as set
  std::string script;   // PC98_SCRIPT; empty when unset
  bool stdin_terminal = false;
  bool stdout_terminal = false;
};
StartEnvironment ReadStartEnvironment();

// Picks and builds the front-end; nullptr with the message for the user in `message` when
// none can run.
std::unique_ptr<FrontEnd> ChooseFrontEnd(const StartEnvironment& env, const StartOptions& options,
                                         std::string& message);

// Builds a machine with the front-end's clock, makes it the current machine, puts the DOS
// console in its start state as the program's standard output, and runs the program on the
// front-end. After it has ended, a failed open as the program's last file operation is told
// on `messages` (the program's own message is on its screen, which the user may no longer
// see). Restores the standard output and the current machine before it returns the status.
// With a recorder, every key the machine receives goes into its script, and the last screen
// after the program has ended.
int RunOnFrontEnd(FrontEnd& front_end, pc98::GuestEntry entry, const char* program,
                  std::ostream& messages, SessionRecorder* recorder = nullptr,
                  OpenFailureWords open_words = nullptr);

} // namespace host
