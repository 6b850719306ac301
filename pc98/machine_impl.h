// The machine's private side: clock, event queue, interrupt delivery and run control. Only the
// machine's own source files include this.
#pragma once

#include "pc98/machine.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace pc98 {

// The ports the machine's own code talks to.
namespace io {
inline constexpr std::uint16_t Pic = 0x00;
inline constexpr std::uint16_t KeyData = 0x41;
inline constexpr std::uint16_t KeyStatus = 0x43; // read: status; write: command
inline constexpr std::uint8_t PicEoi = 0x20;
inline constexpr std::uint8_t UsartErrorReset = 0x16; // error reset, receiver enable, DTR
} // namespace io

struct Machine::Impl {
  using Clock = std::chrono::steady_clock;
  static constexpr std::int64_t Forever = std::numeric_limits<std::int64_t>::max();

  // What the host has granted a stepped guest (virtual clock, started).
  enum class Grant : std::uint8_t { None, UntilIdle, Until };

  Impl(Machine& owner, ClockKind kind) : machine(owner), clock(kind) {}

  Machine& machine;
  ClockKind clock;
  Clock::time_point start = Clock::now();
  std::int64_t virtual_ms = 0;

  // Key events not yet delivered, ordered by (time_ms, order).
  std::deque<KeyEvent> events;
  std::uint64_t next_order = 0;

  // The 8259's request latch for IRQ 1: a byte arrived while the line could not interrupt.
  bool irq1_requested = false;
  int handler_depth = 0; // > 0 while an interrupt handler runs on the guest thread
  bool activity = false; // a stand-in call or an interrupt since the last WaitForInterrupt

  // System keyboard handler: modifiers it tracks to choose characters.
  bool shift_down = false;
  bool ctrl_down = false;
  bool caps_locked = false;

  // Run control.
  std::thread thread;
  std::thread::id guest_id; // set by Start; before that any caller is the guest
  bool started = false;
  bool entered = false; // the program's thread has begun
  bool exited = false;
  int status = 0;
  bool terminating = false;
  int terminate_status = 0;
  bool guest_blocked = false; // the guest waits inside the machine (held, idle or asleep)
  bool guest_idle = false;    // real clock: waiting for a key with nothing scheduled

  HostWake host_wake = nullptr;
  void* host_wake_context = nullptr;
  std::uint64_t woken_version = 0; // the screen_version the front-end was last woken for

  Grant grant = Grant::None;
  std::int64_t grant_limit_ms = 0; // Until: the target time; UntilIdle: the virtual limit
  bool step_done = false;
  StepEnd step_end = StepEnd::Idle;

  std::condition_variable guest_cv; // wakes the guest: a grant, an event, termination
  std::condition_variable host_cv;  // wakes the host: a step ended, the guest exited

  // Guest side; each takes the machine's lock held and may release it while a handler runs.
  // A stand-in call's entry; a poll (counts = false) does not count as activity.
  void Touch(std::unique_lock<std::mutex>& lock, bool counts = true);
  void DeliverDue(std::unique_lock<std::mutex>& lock);
  void RaiseIrq1(std::unique_lock<std::mutex>& lock);
  void AwaitGrant(std::unique_lock<std::mutex>& lock); // holds a stepped guest; throws on exit
  void EndStep(StepEnd end);
  void Wait(std::unique_lock<std::mutex>& lock);
  void Sleep(std::unique_lock<std::mutex>& lock, std::int64_t ms);
  void WaitReal(std::unique_lock<std::mutex>& lock, std::int64_t until_ms);
  void WakeHost(bool always);

  void SystemKey(std::uint8_t code); // the system handler's treatment of one received code
  void GuestMain(GuestEntry entry);
  bool AwaitExit(std::unique_lock<std::mutex>& lock, int timeout_ms);
  // Host side: grants a step of the stepped program and waits for its end.
  StepEnd Step(std::unique_lock<std::mutex>& lock, Grant kind, std::int64_t limit_ms,
               std::chrono::milliseconds wall);

  std::int64_t Now() const;
  Clock::time_point WallAt(std::int64_t ms) const { return start + std::chrono::milliseconds(ms); }

  // True on the thread whose stand-in calls deliver events and may be held.
  bool OnGuestThread() const { return !started || std::this_thread::get_id() == guest_id; }
  bool Stepped() const { return started && clock == ClockKind::Virtual; }
  bool Granted() const { return !Stepped() || grant != Grant::None; }
  std::int64_t Limit() const { return Stepped() ? grant_limit_ms : Forever; }
};

} // namespace pc98
