// The headless front-end: no screen and no keyboard; a script (host/script.h) drives the
// program on the virtual clock and writes dumps of what it shows. Exit status: the program's
// own when it ended within the script; 3 when the script ended first (the program is then
// ended); 2 for a malformed script (nothing runs); 1 when the script cannot be read or the
// font a png command needs is missing; 4 when a dump cannot be written (the program is ended).
#pragma once

#include "common/exit_status.h"
#include "host/frontend.h"
#include "host/script.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace host {

inline constexpr const char* ScriptVariable = "PC98_SCRIPT";

inline constexpr int ExitMalformedScript = exit_status::MalformedScript;
inline constexpr int ExitStillRunning = exit_status::StillRunning;
inline constexpr int ExitDumpFailed = exit_status::DumpFailed;

struct HeadlessLimits {
  std::int64_t run_virtual_ms = 60'000; // run gives up after this much virtual time...
  int run_wall_ms = 10'000;             // ...or this much wall time
  int wait_wall_ms = 10'000;            // wait gives up after this much wall time
};

class HeadlessFrontEnd : public FrontEnd {
public:
  // `script_name` names the script in messages (its path, or a label for a text).
  HeadlessFrontEnd(std::string script_text, std::string script_name, std::string program,
                   std::ostream& messages, HeadlessLimits limits = {});

  pc98::ClockKind Clock() const override { return pc98::ClockKind::Virtual; }
  int Run(pc98::Machine& machine, pc98::GuestEntry entry) override;

private:
  std::string text_, name_, program_;
  std::ostream& messages_;
  HeadlessLimits limits_;
};

// The process's headless front-end: the script at `script_path` (PC98_SCRIPT), messages on
// standard error. nullptr and the reason when the path is empty or the file cannot be read.
std::unique_ptr<FrontEnd> MakeHeadlessFrontEnd(const char* program, const std::string& script_path,
                                               std::string& why);

} // namespace host
