// What every fuzz target shares: a scratch directory made current for the whole run, a
// machine of the input's own with the fuzzing thread as its program, and the game's globals
// back at their load values, so that an input reproduces alone what it did in a long run.
#pragma once

#include "dos/dos_console.h"
#include "pc98/machine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace fuzz {

// Creates a fresh directory under TMPDIR (or /dev/shm, or /tmp) and makes it current; once a
// process. The directory is removed when the process ends normally. Called from
// LLVMFuzzerInitialize with its arguments, which it rewrites first: corpus directories and the
// paths of flags given relative to where the target was started are made absolute, and crash files
// go there too (not into the scratch directory) unless -artifact_prefix says otherwise.
void EnterScratchDir(int* argc, char*** argv);

// Writes bytes to a file of the scratch directory, replacing it; aborts when it cannot, since
// an input that was not written would test nothing.
void WriteFile(const char* name, std::string_view bytes);
inline void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
  WriteFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

// A machine on the virtual clock at power-on, never started: the fuzzing thread makes the
// stand-in calls itself. Its DOS console is the program's standard output. One at a time.
class GuestMachine {
public:
  GuestMachine();
  ~GuestMachine();
  GuestMachine(const GuestMachine&) = delete;
  GuestMachine& operator=(const GuestMachine&) = delete;

  pc98::Machine& machine() { return machine_; }

  // Posts a key's make code at `at_ms` of virtual time and its break code `hold_ms` later.
  void Tap(std::uint8_t code, std::int64_t at_ms, std::int64_t hold_ms = 100);

  // Aborts when the machine's cursor has left the screen, or when a write reached the text
  // chip's words beyond the 80 x 25 cells (nothing may write there, and a sanitizer cannot see
  // such a write inside the array).
  void CheckScreen();

private:
  pc98::Machine& machine_;
  std::unique_ptr<dos::MachineConsole> console_;
};

// A hash of an input's bytes, to choose work that costs too much to do for every input: by the
// bytes, an input run alone does what it did in a long run.
std::uint32_t Hash(const std::uint8_t* data, std::size_t size);

// Runs a program's code, ending quietly when it ends through dos::exit.
template <typename Fn> int RunProgram(Fn fn) {
  try {
    fn();
  } catch (const pc98::ProgramExit& e) {
    return e.status;
  }
  return 0;
}

// Makes sure a condition holds; otherwise prints it and aborts, which the fuzzer reports.
#define FUZZ_CHECK(cond)                                                                           \
  do {                                                                                             \
    if (!(cond)) ::fuzz::Fail(#cond, __FILE__, __LINE__);                                          \
  } while (0)
[[noreturn]] void Fail(const char* what, const char* file, int line);

} // namespace fuzz
