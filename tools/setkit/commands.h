// The command line of setkit: one function a command, each returning the exit status, so the
// tests run them as the program does.
#pragma once

#include "common/exit_status.h"

#include <ostream>
#include <string>
#include <vector>

namespace setkit {

// setkit check [--strict] FILE...
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// setkit import [--strict] [--force] [--format F] [--encoding E] [--title T] [--description D]
//               IN OUT
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// setkit export [--csv] FILE.q [OUT]
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// setkit preview [--text] [--quiz PROGRAM] [--pictures DIR] FILE.q [OUTDIR]
int RunPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// setkit publish [--site DIR] GAME_DIR OUT
int RunPublish(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

int Main(int argc, char** argv);

// Exit status for a command line that setkit does not understand.
inline constexpr int UsageStatus = exit_status::Usage;

} // namespace setkit
