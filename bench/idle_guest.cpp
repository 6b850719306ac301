// A program waiting for a key on the real clock, for measuring what waiting costs: it hooks the
// keyboard and spins in a busy wait on its key byte (WaitForInterrupt each pass), as a PC-98
// program does, for 10 seconds, until the ESC posted for that time arrives. A few other keys
// come meanwhile so that the wait is woken and goes back to sleep. Run it under
// `/usr/bin/time -v bench/idle_guest` and read the user and system times.
#include "dos/vectors.h"
#include "pc98/machine.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr std::int64_t WaitMs = 10000;
constexpr std::uint8_t CodeEsc = 0x00;
constexpr std::uint8_t CodeNone = 0x01;

volatile std::uint8_t Key = CodeNone;
volatile int Passes = 0;

void KeyHandler() {
  std::uint8_t status = pc98::inp(0x43);
  pc98::outp(0x43, 0x16);
  if ((status & pc98::UsartErrors) == 0) Key = pc98::inp(0x41);
  pc98::outp(0x00, 0x20);
}

void Guest() {
  pc98::InterruptHandler saved = dos::getvect(0x09);
  dos::setvect(0x09, KeyHandler);
  Key = CodeNone;
  while (Key != CodeEsc) {
    Passes = Passes + 1;
    pc98::WaitForInterrupt();
  }
  dos::setvect(0x09, saved);
}

} // namespace

int main() {
  pc98::Machine machine(pc98::ClockKind::Real);
  pc98::SetCurrentMachine(&machine);
  for (std::int64_t at = 2000; at < WaitMs; at += 2000) {
    machine.PostKey(0x4A, pc98::KeyEdge::Make, at);       // keypad 1 down
    machine.PostKey(0x4A, pc98::KeyEdge::Break, at + 50); // and up
  }
  machine.PostKey(CodeEsc, pc98::KeyEdge::Make, WaitMs);
  machine.Start(Guest);
  if (!machine.WaitExit(static_cast<int>(WaitMs) + 10000)) {
    std::fprintf(stderr, "idle_guest: the program did not end\n");
    return 1;
  }
  std::printf("idle_guest: waited %lld ms in %d passes of its key loop, exit status %d\n",
              static_cast<long long>(machine.NowMs()), Passes, machine.ExitStatus());
  return machine.ExitStatus();
}
