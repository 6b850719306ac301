// The machine's state, clock and run control. First cut: single-threaded, simple devices.
#include "pc98/machine.h"

#include <chrono>

namespace pc98 {

namespace {
Machine* current_machine = nullptr;
}

struct Machine::Impl {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  ClockKind clock;
  std::int64_t virtual_ms = 0;
  bool exited = false;
  int status = 0;
};

Machine::Machine(ClockKind clock) : impl_(new Impl) {
  impl_->clock = clock;
  for (auto& v : vectors) v = nullptr;
  vectors[0x09] = &SystemKeyboardHandler;
}

Machine::~Machine() {
  delete impl_;
}

void Machine::SystemKeyboardHandler() {}

void Machine::Touch() {}
void Machine::WaitForInterrupt() {}
void Machine::SleepMs(int ms) {
  if (ms > 0) impl_->virtual_ms += ms;
}
std::int64_t Machine::NowMs() {
  if (impl_->clock == ClockKind::Virtual) return impl_->virtual_ms;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               impl_->start)
      .count();
}
std::uint8_t Machine::ReadByte(std::uint16_t, std::uint32_t) {
  return 0xFF;
}
void Machine::WriteByte(std::uint16_t, std::uint32_t, std::uint8_t) {}
std::uint8_t Machine::In(std::uint16_t) {
  return 0xFF;
}
void Machine::Out(std::uint16_t, std::uint8_t) {}
void Machine::Int18(Regs&) {}
void Machine::PostKey(std::uint8_t, std::int64_t, std::uint8_t) {}
void Machine::Snapshot(ScreenSnapshot& out) {
  out = ScreenSnapshot{};
}
void Machine::Start(GuestEntry entry) {
  try {
    entry();
  } catch (const ProgramExit& e) {
    impl_->status = e.status;
  }
  impl_->exited = true;
}
Machine::StepEnd Machine::RunUntilIdle(std::int64_t, int) {
  return impl_->exited ? StepEnd::Exited : StepEnd::Idle;
}
Machine::StepEnd Machine::RunFor(std::int64_t ms, int) {
  impl_->virtual_ms += ms;
  return impl_->exited ? StepEnd::Exited : StepEnd::TimeReached;
}
bool Machine::WaitExit(int) {
  return impl_->exited;
}
void Machine::Terminate(int status) {
  impl_->status = status;
  impl_->exited = true;
}
bool Machine::Exited() {
  return impl_->exited;
}
int Machine::ExitStatus() {
  return impl_->status;
}

Machine& CurrentMachine() {
  return *current_machine;
}
void SetCurrentMachine(Machine* machine) {
  current_machine = machine;
}

void outp(std::uint16_t port, std::uint8_t value) {
  CurrentMachine().Out(port, value);
}
std::uint8_t inp(std::uint16_t port) {
  return CurrentMachine().In(port);
}
void int86(int number, Regs& regs) {
  if (number == 0x18) CurrentMachine().Int18(regs);
}
void WaitForInterrupt() {
  CurrentMachine().WaitForInterrupt();
}

} // namespace pc98
