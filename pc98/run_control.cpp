// The clock, the event queue and the hand-over between host and program.
//
// Events are delivered only on the program's thread, at its stand-in calls, so the program
// sees interrupts where a real CPU could take them and stays single-threaded. With the
// virtual clock a started program runs only while the host has granted it a step (until it
// idles, or until a virtual time); at every stand-in call it checks that grant and, when the
// step is over, hands control back and waits. Time moves only inside SleepMs and
// WaitForInterrupt, so the same script of events and steps always gives the same run.
#include "common/exit_status.h"
#include "pc98/machine.h"
#include "pc98/machine_impl.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

namespace pc98 {

namespace {

// A real-clock wait of a program nobody started (a test calling in directly) returns after
// this long even when nothing is scheduled, so it never blocks its caller for good.
constexpr std::int64_t UnstartedWaitMs = 10;

constexpr int KeyboardVector = 0x09;

// now + span, kept below the end of time whatever span the host passes.
std::int64_t Later(std::int64_t now, std::int64_t span) {
  span = std::max<std::int64_t>(span, 0);
  constexpr std::int64_t end_of_time = std::numeric_limits<std::int64_t>::max() - 1;
  return span > end_of_time - now ? end_of_time : now + span;
}

} // namespace

std::int64_t Machine::Impl::Now() const {
  if (clock == ClockKind::Virtual) return virtual_ms;
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void Machine::Impl::AwaitGrant(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (terminating) {
      // While the program unwinds (a destructor making a call) nothing throws or blocks.
      if (std::uncaught_exceptions() == 0) throw ProgramExit{terminate_status};
      return;
    }
    if (Granted()) return;
    guest_blocked = true;
    guest_cv.wait(lock);
    guest_blocked = false;
  }
}

void Machine::Impl::EndStep(StepEnd end) {
  grant = Grant::None;
  step_end = end;
  step_done = true;
  host_cv.notify_all();
}

void Machine::Impl::Touch(std::unique_lock<std::mutex>& lock, bool counts) {
  if (!OnGuestThread()) return;
  if (counts) activity = true;
  DeliverDue(lock);
}

void Machine::Impl::DeliverDue(std::unique_lock<std::mutex>& lock) {
  AwaitGrant(lock);
  // A handler runs with interrupts off: nothing is latched under it, so the byte it reads
  // from the 8251 is the one that raised it.
  if (handler_depth > 0) return;
  while (!events.empty() && events.front().time_ms <= Now()) {
    KeyEvent ev = events.front();
    events.pop_front();
    machine.usart.data = ev.code;
    machine.usart.status |= UsartRxReady | (ev.errors & UsartErrors);
    irq1_requested = true;
    activity = true;
    RaiseIrq1(lock);
    AwaitGrant(lock);
  }
  // A request latched while IRQ 1 was in service goes through once its end of interrupt came.
  RaiseIrq1(lock);
  AwaitGrant(lock);
}

void Machine::Impl::RaiseIrq1(std::unique_lock<std::mutex>& lock) {
  if (!irq1_requested || machine.pic.irq1_in_service || handler_depth > 0) return;
  InterruptHandler handler = machine.vectors[KeyboardVector];
  if (handler == nullptr) return;
  irq1_requested = false;
  machine.pic.irq1_in_service = true;
  activity = true;
  ++handler_depth;
  // The handler is program code: it runs without the lock and makes its own stand-in calls.
  struct Relock {
    std::unique_lock<std::mutex>& lock;
    int& depth;
    ~Relock() {
      lock.lock();
      --depth;
    }
  } relock{lock, handler_depth};
  lock.unlock();
  handler();
}

void Machine::Impl::WakeHost(bool always) {
  if (host_wake == nullptr) return;
  if (!always && machine.screen_version == woken_version) return;
  woken_version = machine.screen_version;
  host_wake(host_wake_context);
}

void Machine::Impl::WaitReal(std::unique_lock<std::mutex>& lock, std::int64_t until_ms) {
  WakeHost(false);
  guest_blocked = true;
  if (until_ms == Forever) {
    guest_cv.wait(lock);
  } else {
    guest_cv.wait_until(lock, WallAt(until_ms));
  }
  guest_blocked = false;
}

void Machine::Impl::Wait(std::unique_lock<std::mutex>& lock) {
  if (!OnGuestThread()) return;
  DeliverDue(lock);
  if (handler_depth > 0 || terminating) return; // never idle with interrupts off or unwinding
  for (;;) {
    if (activity) {
      activity = false;
      return;
    }
    if (clock == ClockKind::Real) {
      std::int64_t until = events.empty() ? Forever : events.front().time_ms;
      if (!started) until = std::min(until, Now() + UnstartedWaitMs);
      guest_idle = events.empty();
      if (guest_idle) host_cv.notify_all();
      WaitReal(lock, until);
      guest_idle = false;
      if (!started && events.empty()) return;
    } else if (!events.empty() && events.front().time_ms <= Limit()) {
      virtual_ms = std::max(virtual_ms, events.front().time_ms);
    } else if (!Stepped()) {
      return; // nothing will ever come: a direct caller is not kept waiting
    } else if (events.empty() && grant == Grant::UntilIdle) {
      EndStep(StepEnd::Idle);
    } else {
      virtual_ms = std::max(virtual_ms, Limit());
      EndStep(grant == Grant::Until ? StepEnd::TimeReached : StepEnd::VirtualLimit);
    }
    DeliverDue(lock);
    if (terminating) return;
  }
}

void Machine::Impl::Sleep(std::unique_lock<std::mutex>& lock, std::int64_t ms) {
  if (!OnGuestThread()) return;
  DeliverDue(lock);
  std::int64_t end = Later(Now(), ms);
  for (;;) {
    if (terminating || Now() >= end) return;
    // Inside a handler nothing is delivered, so events do not cut the sleep short there.
    std::int64_t next = end;
    if (!events.empty() && handler_depth == 0) next = std::min(end, events.front().time_ms);
    if (clock == ClockKind::Real) {
      WaitReal(lock, next);
    } else if (next <= Limit()) {
      virtual_ms = std::max(virtual_ms, next);
    } else {
      virtual_ms = std::max(virtual_ms, Limit());
      EndStep(grant == Grant::Until ? StepEnd::TimeReached : StepEnd::VirtualLimit);
    }
    DeliverDue(lock);
  }
}

void Machine::Impl::GuestMain(GuestEntry entry) {
  int result = 0;
  try {
    {
      std::unique_lock lock(machine.mutex_);
      entered = true;
      AwaitGrant(lock);
    }
    entry();
  } catch (const ProgramExit& e) {
    result = e.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pc98: the program stopped on an unexpected error: %s\n", e.what());
    result = exit_status::UnexpectedError;
  } catch (...) {
    std::fprintf(stderr, "pc98: the program stopped on an unexpected error\n");
    result = exit_status::UnexpectedError;
  }
  std::lock_guard lock(machine.mutex_);
  exited = true;
  status = result;
  grant = Grant::None;
  host_cv.notify_all();
  WakeHost(true);
}

Machine::StepEnd Machine::Impl::Step(std::unique_lock<std::mutex>& lock, Grant kind,
                                     std::int64_t limit_ms, std::chrono::milliseconds wall) {
  grant = kind;
  grant_limit_ms = limit_ms;
  step_done = false;
  guest_cv.notify_all();
  host_cv.wait_for(lock, wall, [this] { return exited || step_done; });
  if (exited) return StepEnd::Exited;
  if (step_done) return step_end;
  grant = Grant::None; // the program stops at its next stand-in call
  return StepEnd::WallTimeout;
}

bool Machine::Impl::AwaitExit(std::unique_lock<std::mutex>& lock, int timeout_ms) {
  if (!started) return exited;
  return host_cv.wait_for(lock, std::chrono::milliseconds(std::max(timeout_ms, 0)),
                          [this] { return exited; });
}

// ---- Guest side.

void Machine::Touch() {
  std::unique_lock lock(mutex_);
  impl_->Touch(lock);
}

void Machine::Poll() {
  std::unique_lock lock(mutex_);
  impl_->Touch(lock, false);
}

void Machine::WaitForInterrupt() {
  std::unique_lock lock(mutex_);
  impl_->Wait(lock);
}

void Machine::SleepMs(int ms) {
  std::unique_lock lock(mutex_);
  impl_->Touch(lock);
  impl_->Sleep(lock, ms);
}

std::int64_t Machine::NowMs() {
  std::lock_guard lock(mutex_);
  return impl_->Now();
}

// ---- Host side.

void Machine::PostKey(std::uint8_t code, std::int64_t at_ms, std::uint8_t errors) {
  std::lock_guard lock(mutex_);
  Impl& s = *impl_;
  KeyEvent ev;
  ev.time_ms = std::max(at_ms, s.Now());
  ev.code = code;
  ev.errors = errors;
  ev.order = s.next_order++;
  auto at = std::upper_bound(s.events.begin(), s.events.end(), ev.time_ms,
                             [](std::int64_t t, const KeyEvent& e) { return t < e.time_ms; });
  s.events.insert(at, ev);
  s.guest_idle = false;
  s.guest_cv.notify_all();
}

void Machine::Start(GuestEntry entry) {
  std::lock_guard lock(mutex_);
  Impl& s = *impl_;
  if (s.started) {
    std::fprintf(stderr, "pc98: a program is already running on this machine\n");
    return;
  }
  s.started = true;
  // The new thread's first step takes the lock, so it cannot look at guest_id before it is set.
  s.thread = std::thread([this, entry] { impl_->GuestMain(entry); });
  s.guest_id = s.thread.get_id();
}

Machine::StepEnd Machine::RunUntilIdle(std::int64_t virtual_limit_ms, int wall_limit_ms) {
  std::unique_lock lock(mutex_);
  Impl& s = *impl_;
  auto wall = std::chrono::milliseconds(std::max(wall_limit_ms, 0));
  if (!s.started) {
    s.DeliverDue(lock);
    return StepEnd::Idle;
  }
  if (s.exited) return StepEnd::Exited;
  if (s.clock == ClockKind::Real) {
    s.host_cv.wait_for(lock, wall, [&] { return s.exited || s.guest_idle; });
    if (s.exited) return StepEnd::Exited;
    return s.guest_idle ? StepEnd::Idle : StepEnd::WallTimeout;
  }
  return s.Step(lock, Impl::Grant::UntilIdle, Later(s.virtual_ms, virtual_limit_ms), wall);
}

Machine::StepEnd Machine::RunFor(std::int64_t ms, int wall_limit_ms) {
  std::unique_lock lock(mutex_);
  Impl& s = *impl_;
  ms = std::max<std::int64_t>(ms, 0);
  auto wall = std::chrono::milliseconds(std::max(wall_limit_ms, 0));
  if (!s.started) {
    s.Sleep(lock, ms);
    return StepEnd::TimeReached;
  }
  if (s.exited) return StepEnd::Exited;
  if (s.clock == ClockKind::Real) {
    auto span = std::chrono::milliseconds(ms);
    s.host_cv.wait_for(lock, std::min<std::chrono::milliseconds>(span, wall),
                       [&] { return s.exited; });
    if (s.exited) return StepEnd::Exited;
    return span <= wall ? StepEnd::TimeReached : StepEnd::WallTimeout;
  }
  return s.Step(lock, Impl::Grant::Until, Later(s.virtual_ms, ms), wall);
}

void Machine::SetHostWake(HostWake wake, void* context) {
  std::lock_guard lock(mutex_);
  impl_->host_wake = wake;
  impl_->host_wake_context = context;
  impl_->woken_version = screen_version;
}

bool Machine::WaitExit(int timeout_ms) {
  std::unique_lock lock(mutex_);
  return impl_->AwaitExit(lock, timeout_ms);
}

void Machine::Terminate(int status) {
  std::unique_lock lock(mutex_);
  Impl& s = *impl_;
  if (s.exited || s.terminating) return;
  s.terminating = true;
  s.terminate_status = status;
  s.guest_cv.notify_all();
  // A program waiting inside the machine unwinds at once; let it finish before returning so
  // that its status is there to read. One running free stops at its next stand-in call.
  bool held = s.guest_blocked || !s.entered;
  if (s.started && !s.OnGuestThread() && held) {
    constexpr int UnwindWaitMs = 10000;
    s.AwaitExit(lock, UnwindWaitMs);
  }
}

bool Machine::Exited() {
  std::lock_guard lock(mutex_);
  return impl_->exited;
}

int Machine::ExitStatus() {
  std::lock_guard lock(mutex_);
  return impl_->status;
}

} // namespace pc98
