#include "fuzz_support.h"

#include "dos/console.h"
#include "dos/stdio.h"
#include "pc98/machine_access.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz {

namespace {

std::string scratch;

std::string Absolute(const std::string& start, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return start + "/" + path;
}

// libFuzzer reads its flags after LLVMFuzzerInitialize, so a changed argv is what it parses.
void MakePathsAbsolute(int* argc, char*** argv, const std::string& start) {
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  static const char* const path_flags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                           "-merge_control_file=", "-features_dir="};
  bool prefix_given = false;
  for (int i = 0; i < *argc; ++i) {
    std::string a = (*argv)[i];
    if (i > 0 && !a.empty() && a[0] != '-') {
      a = Absolute(start, a);
    } else {
      for (const char* flag : path_flags) {
        std::string f = flag;
        if (a.compare(0, f.size(), f) == 0) {
          a = f + Absolute(start, a.substr(f.size()));
          prefix_given |= f == "-artifact_prefix=";
        }
      }
    }
    args.push_back(a);
  }
  if (!prefix_given) args.push_back("-artifact_prefix=" + start + "/");
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(args.size());
  *argv = pointers.data();
}

void RemoveScratch() {
  std::error_code ignored;
  if (!scratch.empty() && chdir("/") == 0) std::filesystem::remove_all(scratch, ignored);
}

} // namespace

void EnterScratchDir(int* argc, char*** argv) {
  if (!scratch.empty()) return;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) {
    std::perror("fuzz: cannot read the current directory");
    std::abort();
  }
  MakePathsAbsolute(argc, argv, cwd);
  // Every input is written to a file: in memory (/dev/shm) that costs microseconds, on a disk
  // it can cost a flush of the file each time it is replaced.
  const char* tmp = std::getenv("TMPDIR");
  if (!tmp || !*tmp) tmp = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string tmpl = std::string(tmp) + "/palisander-fuzz-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr || chdir(tmpl.c_str()) != 0) {
    std::perror("fuzz: cannot make a scratch directory");
    std::abort();
  }
  scratch = tmpl;
  std::atexit(RemoveScratch);
}

void WriteFile(const char* name, std::string_view bytes) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
      std::fclose(f) != 0) {
    std::perror(name);
    std::abort();
  }
}

namespace {

// One machine serves every input, reset to power-on for each: making one costs a fresh
// allocation of all its memory, which the sanitizers make dear.
pc98::Machine& SharedMachine() {
  static pc98::Machine machine(pc98::ClockKind::Virtual);
  return machine;
}

} // namespace

GuestMachine::GuestMachine()
    : machine_(SharedMachine()), console_(std::make_unique<dos::MachineConsole>(machine_)) {
  machine_.Reset();
  pc98::SetCurrentMachine(&machine_);
  console_->Start();
  dos::SetConsole(console_.get());
}

GuestMachine::~GuestMachine() {
  // Streams a program left open would fill the pool for the inputs after it.
  dos::fcloseall();
  dos::SetConsole(nullptr);
  pc98::SetCurrentMachine(nullptr);
}

void GuestMachine::Tap(std::uint8_t code, std::int64_t at_ms, std::int64_t hold_ms) {
  machine_.PostKey(code, pc98::KeyEdge::Make, at_ms);
  machine_.PostKey(code, pc98::KeyEdge::Break, at_ms + hold_ms);
}

void GuestMachine::CheckScreen() {
  pc98::MachineAccess m(machine_, pc98::MachineAccess::Entry::Host);
  FUZZ_CHECK(m->cursor.x >= 0 && m->cursor.x < pc98::TextColumns);
  FUZZ_CHECK(m->cursor.y >= 0 && m->cursor.y < pc98::TextRows);
  static const pc98::TextLayer untouched{};
  constexpr int beyond = pc98::TextWords - pc98::TextCells;
  FUZZ_CHECK(std::memcmp(m->text.chars + pc98::TextCells, untouched.chars + pc98::TextCells,
                         beyond * sizeof m->text.chars[0]) == 0);
  FUZZ_CHECK(std::memcmp(m->text.attrs + pc98::TextCells, untouched.attrs + pc98::TextCells,
                         beyond * sizeof m->text.attrs[0]) == 0);
}

std::uint32_t Hash(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u; // FNV-1a
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

} // namespace fuzz
