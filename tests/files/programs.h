// The project's programs run as their users run them, for the tests of what they read and
// write: in a process group of their own, as another user where needed, and stopped in the
// middle of a write where asked.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace files_test {

struct Command {
  Command(std::vector<std::string> a, std::string c, std::vector<std::string> e = {})
      : argv(std::move(a)), cwd(std::move(c)), env(std::move(e)) {}
  std::vector<std::string> argv;
  std::string cwd;
  std::vector<std::string> env; // NAME=VALUE, added to the test's own
};

struct Outcome {
  int status = -1; // exit status, or 128 + the signal
  std::string out, err;
  bool paused = false; // the write was held and the program killed there
  bool hung = false;   // it had not ended when the test gave up on it
};

struct RunOptions {
  int as_user = -1;          // -1: the test's own
  std::string pause_dir;     // hold the first write into a file of this directory, then SIGTERM
  long address_space_kb = 0; // > 0: the program's memory is limited so (ulimit -v)
  int give_up_ms = 120000;   // a hang guard for a sanitizer build on a busy machine
};

// Runs the command, standard input /dev/null; its output goes through files in `scratch`.
Outcome RunCommand(const Command& c, const std::filesystem::path& scratch,
                   const RunOptions& options = {});

// What the programs read, made once per test from the demo set's source.
struct Inputs {
  std::filesystem::path dir;
  std::string source_utf8, source_sjis, question_file, gt3, png;
  std::filesystem::path game; // a directory the game runs in: quiz.cfg, the set, the pictures
};
void MakeInputs(Inputs& in, const std::filesystem::path& dir);

bool ProgramsBuilt(std::string& why);

} // namespace files_test
