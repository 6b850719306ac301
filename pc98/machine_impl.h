// The machine's private side: its lock, the emulated state, clock, event queue, interrupt
// delivery and run control. Only the machine's own source files and MachineAccess include this.
#pragma once

#include "pc98/event_queue.h"
#include "pc98/machine.h"
#include "pc98/machine_state.h"
#include "pc98/thread_annotations.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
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

  explicit Impl(ClockKind kind) : clock(kind) {}

  Mutex mutex;
  MachineState state GUARDED_BY(mutex);

  const ClockKind clock;
  const Clock::time_point start = Clock::now();
  std::int64_t virtual_ms GUARDED_BY(mutex) = 0;

  // Key events not yet delivered, ordered by (time_ms, order).
  EventQueue events GUARDED_BY(mutex);
  std::uint64_t next_order GUARDED_BY(mutex) = 0;

  // The 8259's request latch for IRQ 1: a byte arrived while the line could not interrupt.
  bool irq1_requested GUARDED_BY(mutex) = false;
  int handler_depth GUARDED_BY(mutex) = 0; // > 0 while an interrupt handler runs on the guest
  bool activity GUARDED_BY(mutex) = false; // a stand-in call or an interrupt since the last wait

  // System keyboard handler: modifiers it tracks to choose characters.
  bool shift_down GUARDED_BY(mutex) = false;
  bool ctrl_down GUARDED_BY(mutex) = false;
  bool caps_locked GUARDED_BY(mutex) = false;

  // Run control. The thread is made by Start under the lock and joined by the destructor.
  std::thread thread;
  std::thread::id guest_id GUARDED_BY(mutex); // set by Start; before that any caller is the guest
  bool started GUARDED_BY(mutex) = false;
  bool entered GUARDED_BY(mutex) = false; // the program's thread has begun
  bool exited GUARDED_BY(mutex) = false;
  int status GUARDED_BY(mutex) = 0;
  bool terminating GUARDED_BY(mutex) = false;
  int terminate_status GUARDED_BY(mutex) = 0;
  bool guest_blocked GUARDED_BY(mutex) = false; // the guest waits inside the machine
  bool guest_idle GUARDED_BY(mutex) = false;    // real clock: waiting for a key, nothing scheduled

  HostYield yield GUARDED_BY(mutex) = nullptr; // RunHere: the host's turn while the guest waits
  void* yield_context GUARDED_BY(mutex) = nullptr;

  KeyListener key_listener GUARDED_BY(mutex) = nullptr;
  void* key_listener_context GUARDED_BY(mutex) = nullptr;

  HostWake host_wake GUARDED_BY(mutex) = nullptr;
  void* host_wake_context GUARDED_BY(mutex) = nullptr;
  std::uint64_t woken_version GUARDED_BY(mutex) = 0; // the screen_version last woken for

  Grant grant GUARDED_BY(mutex) = Grant::None;
  std::int64_t grant_limit_ms GUARDED_BY(mutex) = 0; // Until: the target; UntilIdle: the limit
  bool step_done GUARDED_BY(mutex) = false;
  StepEnd step_end GUARDED_BY(mutex) = StepEnd::Idle;

  std::condition_variable guest_cv; // wakes the guest: a grant, an event, termination
  std::condition_variable host_cv;  // wakes the host: a step ended, the guest exited

  // Guest side; each takes the machine's lock held and may release it while a handler runs.
  // A stand-in call's entry; a poll (counts = false) does not count as activity.
  void Touch(Lock& lock, bool counts = true) REQUIRES(mutex);
  void DeliverDue(Lock& lock) REQUIRES(mutex);
  void RaiseIrq1() REQUIRES(mutex);            // lets the lock go while the handler runs
  void AwaitGrant(Lock& lock) REQUIRES(mutex); // holds a stepped guest; throws on exit
  void EndStep(StepEnd end) REQUIRES(mutex);
  void Wait(Lock& lock) REQUIRES(mutex);
  void Sleep(Lock& lock, std::int64_t ms) REQUIRES(mutex);
  void WaitReal(Lock& lock, std::int64_t until_ms) REQUIRES(mutex);
  void WakeHost(bool always) REQUIRES(mutex);

  // The system handler's treatment of one received code.
  void SystemKey(std::uint8_t code) REQUIRES(mutex);
  void GuestMain(GuestEntry entry) EXCLUDES(mutex);
  bool AwaitExit(Lock& lock, int timeout_ms) REQUIRES(mutex);
  // Host side: one key into the queue.
  void Post(std::uint8_t code, KeyEdge edge, std::int64_t at_ms, std::uint8_t errors)
      REQUIRES(mutex);
  // Host side: grants a step of the stepped program and waits for its end.
  StepEnd Step(Lock& lock, Grant kind, std::int64_t limit_ms, std::chrono::milliseconds wall)
      REQUIRES(mutex);

  std::int64_t Now() const REQUIRES(mutex);
  Clock::time_point WallAt(std::int64_t ms) const { return start + std::chrono::milliseconds(ms); }

  // True on the thread whose stand-in calls deliver events and may be held.
  bool OnGuestThread() const REQUIRES(mutex) {
    return !started || std::this_thread::get_id() == guest_id;
  }
  bool Stepped() const REQUIRES(mutex) { return started && clock == ClockKind::Virtual; }
  bool Granted() const REQUIRES(mutex) { return !Stepped() || grant != Grant::None; }
  std::int64_t Limit() const REQUIRES(mutex) { return Stepped() ? grant_limit_ms : Forever; }
  bool KeyboardHooked() const REQUIRES(mutex) {
    return state.vectors[0x09] != &SystemKeyboardHandler;
  }
};

} // namespace pc98
