// The machine as a whole: its start state, its end, the screen snapshot the host reads, the
// guard its in-house software holds, and the free stand-in calls that reach the current machine.
#include "pc98/machine.h"

#include "pc98/machine_access.h"
#include "pc98/machine_impl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pc98 {

namespace {

Machine* current_machine = nullptr;

} // namespace

Machine::Machine(ClockKind clock) : impl_(new Impl(clock)) {
  PowerOn();
}

void Machine::PowerOn() {
  Lock lock(impl_->mutex);
  impl_->state.vectors[0x09] = &SystemKeyboardHandler;
}

void Machine::Reset() {
  {
    Lock lock(impl_->mutex);
    if (impl_->started) {
      std::fprintf(stderr, "pc98: a started machine cannot be reset\n");
      std::abort();
    }
  }
  // Made again in the memory it has: every member back to its first value, without the cost
  // of a fresh allocation of the whole emulated state.
  ClockKind clock = impl_->clock;
  impl_->~Impl();
  new (impl_) Impl(clock);
  PowerOn();
}

Machine::~Machine() {
  {
    Lock lock(impl_->mutex);
    if (impl_->started && !impl_->exited && !impl_->terminating) {
      impl_->terminating = true;
      impl_->terminate_status = 0;
    }
    impl_->guest_cv.notify_all();
  }
  if (impl_->thread.joinable()) {
    if (impl_->thread.get_id() == std::this_thread::get_id()) {
      impl_->thread.detach();
    } else {
      impl_->thread.join();
    }
  }
  if (current_machine == this) current_machine = nullptr;
  delete impl_;
}

void Machine::Snapshot(ScreenSnapshot& out) {
  Lock lock(impl_->mutex);
  MachineState& s = impl_->state;
  out.time_ms = impl_->Now();
  out.exited = impl_->exited;
  out.status = impl_->status;
  std::copy_n(s.text.chars, TextCells, out.chars);
  std::copy_n(s.text.attrs, TextCells, out.attrs);
  for (int p = 0; p < PlaneCount; ++p) {
    std::memcpy(out.planes[p], s.graphics.planes[s.graphics.show_page & 1][p], PlaneVisible);
  }
  std::memcpy(out.palette, s.graphics.palette, sizeof(out.palette));
  out.graphics_on = s.graphics.display_on;
  out.grcg = s.graphics.grcg;
  out.cursor = s.cursor;
  out.console = s.console;
  out.fkey_line = s.reserved_rows > 0;
  out.keyboard_hooked = impl_->KeyboardHooked();
}

std::uint64_t Machine::ScreenVersion() {
  Lock lock(impl_->mutex);
  return impl_->state.screen_version;
}

bool Machine::KeyboardHooked() {
  Lock lock(impl_->mutex);
  return impl_->KeyboardHooked();
}

// The guard's own work is the lock it holds, which the analysis cannot follow into a member.
MachineAccess::MachineAccess(Machine& m, Entry entry) NO_THREAD_SAFETY_ANALYSIS
    : impl_(*m.impl_),
      lock_(impl_.mutex),
      state_(impl_.state) {
  if (entry != Entry::Host) impl_.Touch(lock_, entry == Entry::Call);
}

MachineAccess::~MachineAccess() NO_THREAD_SAFETY_ANALYSIS {}

Machine& CurrentMachine() {
  if (current_machine == nullptr) {
    std::fprintf(stderr, "pc98: a stand-in call was made with no machine set\n");
    std::abort();
  }
  return *current_machine;
}

void SetCurrentMachine(Machine* machine) {
  current_machine = machine;
}

std::uint8_t ReadMemory(std::uint16_t seg, std::uint32_t off) {
  return CurrentMachine().ReadByte(seg, off);
}

void WriteMemory(std::uint16_t seg, std::uint32_t off, std::uint8_t value) {
  CurrentMachine().WriteByte(seg, off, value);
}

void outp(std::uint16_t port, std::uint8_t value) {
  CurrentMachine().Out(port, value);
}

std::uint8_t inp(std::uint16_t port) {
  return CurrentMachine().In(port);
}

void int86(int number, Regs& regs) {
  Machine& m = CurrentMachine();
  if (number == 0x18) {
    m.Int18(regs);
  } else {
    m.Touch();
  }
}

void WaitForInterrupt() {
  CurrentMachine().WaitForInterrupt();
}

} // namespace pc98
