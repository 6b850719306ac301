// The machine as a whole: its start state, its end, the screen snapshot the host reads, and the
// free stand-in calls that reach the current machine.
#include "pc98/machine.h"

#include "pc98/machine_impl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pc98 {

namespace {

Machine* current_machine = nullptr;

} // namespace

Machine::Machine(ClockKind clock) : impl_(new Impl(*this, clock)) {
  vectors[0x09] = &SystemKeyboardHandler;
}

Machine::~Machine() {
  {
    std::lock_guard lock(mutex_);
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
  std::lock_guard lock(mutex_);
  out.time_ms = impl_->Now();
  out.exited = impl_->exited;
  out.status = impl_->status;
  std::copy_n(text.chars, TextCells, out.chars);
  std::copy_n(text.attrs, TextCells, out.attrs);
  for (int p = 0; p < PlaneCount; ++p) {
    std::memcpy(out.planes[p], graphics.planes[graphics.show_page & 1][p], PlaneVisible);
  }
  std::memcpy(out.palette, graphics.palette, sizeof(out.palette));
  out.graphics_on = graphics.display_on;
  out.grcg = graphics.grcg;
  out.cursor = cursor;
  out.console = console;
  out.fkey_line = dos_console.fkey_line;
  out.keyboard_hooked = KeyboardHooked();
}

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
