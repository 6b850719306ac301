/*
 * Turns the environment into one front-end and runs the program on it. RunProgram gathers the
 * settings with ReadStartEnvironment, passes them to ChooseFrontEnd, and hands the front-end it
 * gets to RunOnFrontEnd, adding a recorder when RecordVariable is set. A choice that fails comes
 * back as a null pointer with its reason in `message`, which RunProgram prints before returning
 * the failure status.
 */
#include "host/startup.h"

#include "common/exit_status.h"
#include "host/headless.h"
#include "text/printable.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace host {
namespace {

constexpr const char* FrontEndVariable = "PC98_FRONTEND";

// `what` is the front-end's name as the user reads it. `message` is written only on failure, so a
// caller can try one front-end and keep its reason while it tries the next.
std::unique_ptr<FrontEnd> Build(FrontEndFactory factory, const char* what,
                                const StartOptions& options, std::string& message) {
  if (!factory) {
    message = std::string("the ") + what + " front-end is not built into this program";
    return nullptr;
  }
  std::string why;
  std::unique_ptr<FrontEnd> front_end = factory(options.program, why);
  if (!front_end) message = std::string("the ") + what + " front-end cannot run: " + why;
  return front_end;
}

} // namespace

StartEnvironment ReadStartEnvironment() {
  StartEnvironment env;
  // A variable set to nothing counts as unset, so `PC98_FRONTEND=` still leaves the choice
  // automatic.
  if (const char* v = std::getenv(FrontEndVariable); v && *v) {
    env.has_frontend = true;
    env.frontend = v;
  }
  if (const char* v = std::getenv(ScriptVariable); v && *v) env.script = v;
  env.stdin_terminal = isatty(STDIN_FILENO) == 1;
  env.stdout_terminal = isatty(STDOUT_FILENO) == 1;
  return env;
}

std::unique_ptr<FrontEnd> ChooseFrontEnd(const StartEnvironment& env, const StartOptions& options,
                                         std::string& message) {
  // A named front-end is final: if "window" cannot run, the terminal is not tried in its place.
  // The names must match exactly, so "Window" ends in the error below.
  if (env.has_frontend) {
    if (env.frontend == "headless") {
      std::string why;
      std::unique_ptr<FrontEnd> front_end = MakeHeadlessFrontEnd(options.program, env.script, why);
      if (!front_end) message = why;
      return front_end;
    }
    if (env.frontend == "window") return Build(options.window, "window", options, message);
    if (env.frontend == "terminal") return Build(options.terminal, "terminal", options, message);
    message = std::string(FrontEndVariable) + " is \"" + env.frontend +
              "\"; it must be window, terminal or headless";
    return nullptr;
  }

  if (!env.script.empty()) {
    std::string why;
    std::unique_ptr<FrontEnd> front_end = MakeHeadlessFrontEnd(options.program, env.script, why);
    if (!front_end) message = why;
    return front_end;
  }
  // Nothing asked for: the window where there is a display, else the terminal.
  std::string no_window, no_terminal;
  if (std::unique_ptr<FrontEnd> window = Build(options.window, "window", options, no_window))
    return window;
  // Both streams must be terminals before the factory is called; when neither is, the message
  // names only the input.
  if (!env.stdin_terminal || !env.stdout_terminal) {
    no_terminal = std::string("the terminal front-end needs standard ") +
                  (!env.stdin_terminal ? "input" : "output") + " to be a terminal";
  } else if (std::unique_ptr<FrontEnd> terminal =
                 Build(options.terminal, "terminal", options, no_terminal)) {
    return terminal;
  }
  message = "nothing to show the program on: " + no_window + "; " + no_terminal + "; and " +
            ScriptVariable + " is not set for a headless run (see docs/headless.md)";
  return nullptr;
}

int RunProgram(pc98::GuestEntry entry, const StartOptions& options) {
  // Names from outside (a script's words, file names) reach the messages; their control bytes
  // are shown escaped.
  text::PrintableLines shown(std::cerr.rdbuf());
  // Declared after `shown`, so it is destroyed first and std::cerr has its old buffer back before
  // `shown` goes away, on every return path.
  struct Restore {
    std::streambuf* old;
    ~Restore() { std::cerr.rdbuf(old); }
  } restore{std::cerr.rdbuf(&shown)};
  std::string message;
  std::unique_ptr<FrontEnd> front_end = ChooseFrontEnd(ReadStartEnvironment(), options, message);
  if (!front_end) {
    std::cerr << options.program << ": " << message << '\n';
    return exit_status::Failure;
  }
  const char* record = std::getenv(RecordVariable);
  if (!record || !*record)
    return RunOnFrontEnd(*front_end, entry, options.program, std::cerr, nullptr,
                         options.open_words);
  SessionRecorder recorder;
  std::error_code ec;
  // With an error code the call reports failure without throwing, and `here` is then empty.
  std::string here = std::filesystem::current_path(ec).string();
  // Opened before the run, so a recording that cannot be made stops the program before it starts.
  if (!recorder.Open(record, options.program, here, message)) {
    std::cerr << options.program << ": " << message << '\n';
    return exit_status::Failure;
  }
  return RunOnFrontEnd(*front_end, entry, options.program, std::cerr, &recorder,
                       options.open_words);
}

} // namespace host
