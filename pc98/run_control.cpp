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

void Machine::Impl::AwaitGrant(Lock& lock) {
  for (;;) {
    if (terminating) {
      // While the program unwinds (a destructor making a call) nothing throws or blocks.
      if (std::uncaught_exceptions() == 0) throw ProgramExit{terminate_status};
      return;
    }
    if (Granted()) return;
    guest_blocked = true;
    guest_cv.wait(lock.native());
    guest_blocked = false;
  }
}

void Machine::Impl::EndStep(StepEnd end) {
  grant = Grant::None;
  step_end = end;
  step_done = true;
  host_cv.notify_all();
}

void Machine::Impl::Touch(Lock& lock, bool counts) {
  if (!OnGuestThread()) return;
  if (counts) activity = true;
  DeliverDue(lock);
}

void Machine::Impl::DeliverDue(Lock& lock) {
  AwaitGrant(lock);
  // A handler runs with interrupts off: nothing is latched under it, so the byte it reads
  // from the 8251 is the one that raised it.
  if (handler_depth > 0) return;
  while (events.DueBy(Now())) {
    KeyEvent ev = events.Pop();
    state.usart.data = ev.code;
    state.usart.status |= UsartRxReady | (ev.errors & UsartErrors);
    irq1_requested = true;
    activity = true;
    RaiseIrq1();
    AwaitGrant(lock);
  }
  // A request latched while IRQ 1 was in service goes through once its end of interrupt came.
  // Without one nothing runs and the grant is as it was: most calls (every byte a program
  // writes to video memory) end here.
  if (!irq1_requested) return;
  RaiseIrq1();
  AwaitGrant(lock);
}

void Machine::Impl::RaiseIrq1() {
  if (!irq1_requested || state.pic.irq1_in_service || handler_depth > 0) return;
  InterruptHandler handler = state.vectors[KeyboardVector];
  if (handler == nullptr) return;
  irq1_requested = false;
  state.pic.irq1_in_service = true;
  activity = true;
  ++handler_depth;
  // The handler is program code: it runs without the lock and makes its own stand-in calls.
  // The caller's Lock still owns the mutex as far as it knows, so it is taken again on every
  // way out, an exception included.
  mutex.unlock();
  try {
    handler();
  } catch (...) {
    mutex.lock();
    --handler_depth;
    throw;
  }
  mutex.lock();
  --handler_depth;
}

void Machine::Impl::WakeHost(bool always) {
  if (host_wake == nullptr) return;
  if (!always && state.screen_version == woken_version) return;
  woken_version = state.screen_version;
  host_wake(host_wake_context);
}

void Machine::Impl::WaitReal(Lock& lock, std::int64_t until_ms) {
  WakeHost(false);
  guest_blocked = true;
  if (yield) {
    // The host runs on this thread: nobody else can post an event or end the wait, so the
    // host gets its turn here, and the caller looks at the queue again afterwards.
    std::int64_t max_ms = until_ms == Forever ? -1 : std::max<std::int64_t>(until_ms - Now(), 0);
    HostYield turn = yield;
    void* context = yield_context;
    mutex.unlock();
    turn(context, max_ms);
    mutex.lock();
    guest_blocked = false;
    return;
  }
  if (until_ms == Forever) {
    guest_cv.wait(lock.native());
  } else {
    guest_cv.wait_until(lock.native(), WallAt(until_ms));
  }
  guest_blocked = false;
}

void Machine::Impl::Wait(Lock& lock) {
  if (!OnGuestThread()) return;
  DeliverDue(lock);
  if (handler_depth > 0 || terminating) return; // never idle with interrupts off or unwinding
  for (;;) {
    if (activity) {
      activity = false;
      return;
    }
    if (clock == ClockKind::Real) {
      std::int64_t until = events.Empty() ? Forever : events.Next().time_ms;
      if (!started) until = std::min(until, Now() + UnstartedWaitMs);
      guest_idle = events.Empty();
      if (guest_idle) host_cv.notify_all();
      WaitReal(lock, until);
      guest_idle = false;
      if (!started && events.Empty()) return;
    } else if (!events.Empty() && events.Next().time_ms <= Limit()) {
      virtual_ms = std::max(virtual_ms, events.Next().time_ms);
    } else if (!Stepped()) {
      return; // nothing will ever come: a direct caller is not kept waiting
    } else if (events.Empty() && grant == Grant::UntilIdle) {
      EndStep(StepEnd::Idle);
    } else {
      virtual_ms = std::max(virtual_ms, Limit());
      EndStep(grant == Grant::Until ? StepEnd::TimeReached : StepEnd::VirtualLimit);
    }
    DeliverDue(lock);
    if (terminating) return;
  }
}

void Machine::Impl::Sleep(Lock& lock, std::int64_t ms) {
  if (!OnGuestThread()) return;
  DeliverDue(lock);
  std::int64_t end = Later(Now(), ms);
  for (;;) {
    if (terminating || Now() >= end) return;
    // Inside a handler nothing is delivered, so events do not cut the sleep short there.
    std::int64_t next = end;
    if (!events.Empty() && handler_depth == 0) next = std::min(end, events.Next().time_ms);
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
      Lock lock(mutex);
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
  Lock lock(mutex);
  exited = true;
  status = result;
  grant = Grant::None;
  host_cv.notify_all();
  WakeHost(true);
}

Machine::StepEnd Machine::Impl::Step(Lock& lock, Grant kind, std::int64_t limit_ms,
                                     std::chrono::milliseconds wall) {
  grant = kind;
  grant_limit_ms = limit_ms;
  step_done = false;
  guest_cv.notify_all();
  host_cv.wait_for(lock.native(), wall, [this]() REQUIRES(mutex) { return exited || step_done; });
  if (exited) return StepEnd::Exited;
  if (step_done) return step_end;
  grant = Grant::None; // the program stops at its next stand-in call
  return StepEnd::WallTimeout;
}

bool Machine::Impl::AwaitExit(Lock& lock, int timeout_ms) {
  if (!started) return exited;
  return host_cv.wait_for(lock.native(), std::chrono::milliseconds(std::max(timeout_ms, 0)),
                          [this]() REQUIRES(mutex) { return exited; });
}

// ---- Guest side.

void Machine::Touch() {
  Lock lock(impl_->mutex);
  impl_->Touch(lock);
}

void Machine::Poll() {
  Lock lock(impl_->mutex);
  impl_->Touch(lock, false);
}

void Machine::WaitForInterrupt() {
  Lock lock(impl_->mutex);
  impl_->Wait(lock);
}

void Machine::SleepMs(int ms) {
  Lock lock(impl_->mutex);
  impl_->Touch(lock);
  impl_->Sleep(lock, ms);
}

std::int64_t Machine::NowMs() {
  Lock lock(impl_->mutex);
  return impl_->Now();
}

// ---- Host side.

void Machine::Impl::Post(std::uint8_t code, KeyEdge edge, std::int64_t at_ms, std::uint8_t errors) {
  KeyEvent ev;
  ev.time_ms = std::max(at_ms, Now());
  ev.code = KeyByte(code, edge);
  ev.errors = errors;
  ev.order = next_order++;
  events.Push(ev);
  if (key_listener) key_listener(key_listener_context, ev.code, ev.time_ms, Now());
}

void Machine::PostKeys(const KeyPost* keys, std::size_t count) {
  Impl& s = *impl_;
  Lock lock(s.mutex);
  for (std::size_t i = 0; i < count; ++i) s.Post(keys[i].code, keys[i].edge, keys[i].at_ms, 0);
  s.guest_idle = false;
  if (s.Granted()) s.guest_cv.notify_all();
}

void Machine::PostKey(std::uint8_t code, KeyEdge edge, std::int64_t at_ms, std::uint8_t errors) {
  Impl& s = *impl_;
  Lock lock(s.mutex);
  s.Post(code, edge, at_ms, errors);
  s.guest_idle = false;
  // A stepped program held between steps looks at its events only once a step is granted;
  // waking it for each of a flood of posts would only make it wait again.
  if (s.Granted()) s.guest_cv.notify_all();
}

void Machine::Start(GuestEntry entry) {
  Impl& s = *impl_;
  Lock lock(s.mutex);
  if (s.started) {
    std::fprintf(stderr, "pc98: a program is already running on this machine\n");
    return;
  }
  s.started = true;
  // The new thread's first step takes the lock, so it cannot look at guest_id before it is set.
  s.thread = std::thread([this, entry] { impl_->GuestMain(entry); });
  s.guest_id = s.thread.get_id();
}

int Machine::RunHere(GuestEntry entry, HostYield yield, void* context) {
  Impl& s = *impl_;
  {
    Lock lock(s.mutex);
    if (s.started || s.clock != ClockKind::Real) {
      std::fprintf(stderr, "pc98: a program runs here only once, and only on the real clock\n");
      return exit_status::UnexpectedError;
    }
    s.started = true;
    s.guest_id = std::this_thread::get_id();
    s.yield = yield;
    s.yield_context = context;
  }
  s.GuestMain(entry);
  Lock lock(s.mutex);
  return s.status;
}

Machine::StepEnd Machine::RunUntilIdle(std::int64_t virtual_limit_ms, int wall_limit_ms) {
  Impl& s = *impl_;
  Lock lock(s.mutex);
  auto wall = std::chrono::milliseconds(std::max(wall_limit_ms, 0));
  if (!s.started) {
    s.DeliverDue(lock);
    return StepEnd::Idle;
  }
  if (s.exited) return StepEnd::Exited;
  if (s.clock == ClockKind::Real) {
    s.host_cv.wait_for(lock.native(), wall,
                       [&]() REQUIRES(s.mutex) { return s.exited || s.guest_idle; });
    if (s.exited) return StepEnd::Exited;
    return s.guest_idle ? StepEnd::Idle : StepEnd::WallTimeout;
  }
  return s.Step(lock, Impl::Grant::UntilIdle, Later(s.virtual_ms, virtual_limit_ms), wall);
}

Machine::StepEnd Machine::RunFor(std::int64_t ms, int wall_limit_ms) {
  Impl& s = *impl_;
  Lock lock(s.mutex);
  ms = std::max<std::int64_t>(ms, 0);
  auto wall = std::chrono::milliseconds(std::max(wall_limit_ms, 0));
  if (!s.started) {
    s.Sleep(lock, ms);
    return StepEnd::TimeReached;
  }
  if (s.exited) return StepEnd::Exited;
  if (s.clock == ClockKind::Real) {
    auto span = std::chrono::milliseconds(ms);
    s.host_cv.wait_for(lock.native(), std::min<std::chrono::milliseconds>(span, wall),
                       [&]() REQUIRES(s.mutex) { return s.exited; });
    if (s.exited) return StepEnd::Exited;
    return span <= wall ? StepEnd::TimeReached : StepEnd::WallTimeout;
  }
  return s.Step(lock, Impl::Grant::Until, Later(s.virtual_ms, ms), wall);
}

void Machine::SetHostWake(HostWake wake, void* context) {
  Lock lock(impl_->mutex);
  impl_->host_wake = wake;
  impl_->host_wake_context = context;
  impl_->woken_version = impl_->state.screen_version;
}

void Machine::SetKeyListener(KeyListener listen, void* context) {
  Lock lock(impl_->mutex);
  impl_->key_listener = listen;
  impl_->key_listener_context = context;
}

bool Machine::WaitExit(int timeout_ms) {
  Lock lock(impl_->mutex);
  return impl_->AwaitExit(lock, timeout_ms);
}

void Machine::Terminate(int status) {
  Impl& s = *impl_;
  Lock lock(s.mutex);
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

bool Machine::Running() {
  Lock lock(impl_->mutex);
  return impl_->started && !impl_->exited;
}

bool Machine::Exited() {
  Lock lock(impl_->mutex);
  return impl_->exited;
}

int Machine::ExitStatus() {
  Lock lock(impl_->mutex);
  return impl_->status;
}

} // namespace pc98
