// The machine that stands in for the PC-9801: memory map, ports and devices, display BIOS,
// interrupt vectors, clock and event queue. This is the host's side of it: making a machine,
// starting and stepping its program, posting key events and reading the screen. The program
// (the guest) runs on its own thread and sees only pc98/guest.h; the emulated state stays
// inside the machine, behind its lock.
#pragma once

#include "pc98/guest.h"
#include "pc98/key_table.h"
#include "pc98/machine_state.h"

#include <cstdint>

namespace pc98 {

enum class ClockKind : std::uint8_t { Real, Virtual };

// What the host shows and dumps: a copy taken under the lock.
struct ScreenSnapshot {
  std::int64_t time_ms = 0;
  bool exited = false;
  int status = 0;
  std::uint16_t chars[TextCells] = {};
  std::uint8_t attrs[TextCells] = {};
  std::uint8_t planes[PlaneCount][PlaneVisible] = {}; // the page shown
  std::uint8_t palette[16][3] = {};
  bool graphics_on = false;
  GrcgMode grcg = GrcgMode::Off;
  CrtCursor cursor;
  ConsoleState console;
  bool fkey_line = true; // the DOS console keeps its row at the bottom
  bool keyboard_hooked = false;
};

class Machine {
public:
  explicit Machine(ClockKind clock = ClockKind::Virtual);
  ~Machine(); // a guest still running is terminated and joined
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Back to power-on, as a machine just made on the same clock, for a caller that runs one
  // program after another on its own thread and would otherwise make a machine for each. Only
  // for a machine never started: a program's thread cannot be taken back.
  void Reset();

  // The machine's own keyboard handler (vector 09h until a program replaces it): reads the
  // 8251, puts make codes with their character into the key buffer, ends the interrupt.
  static void SystemKeyboardHandler();
  bool KeyboardHooked(); // a program has put its own handler on vector 09h

  // ---- Guest side (called on the program's thread, through the stand-in calls). Each takes
  // the lock itself and may run an interrupt handler, so call none of them holding it.
  void Touch();            // every stand-in call: deliver due events, honour termination
  void Poll();             // Touch for a call that only looks (a key wait): not activity
  void WaitForInterrupt(); // the stand-in for HLT in every busy wait
  void SleepMs(int ms);    // time passes; events due meanwhile are delivered at their time
  std::int64_t NowMs();    // machine clock: real or virtual milliseconds since start
  std::uint8_t ReadByte(std::uint16_t seg, std::uint32_t off);
  void WriteByte(std::uint16_t seg, std::uint32_t off, std::uint8_t value);
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  void Int18(Regs& regs);

  // ---- Host side.
  // A key going down or up at at_ms (-1: now); errors are 8251 error bits delivered with it.
  void PostKey(std::uint8_t code, KeyEdge edge, std::int64_t at_ms = -1, std::uint8_t errors = 0);
  // Many keys at once, in order, as as many PostKey calls would post them (a script's flood).
  struct KeyPost {
    std::uint8_t code;
    KeyEdge edge;
    std::int64_t at_ms; // -1: now
  };
  void PostKeys(const KeyPost* keys, std::size_t count);
  void Snapshot(ScreenSnapshot& out);
  std::uint64_t ScreenVersion(); // raised by every change the screen can show

  // Lets a front-end sleep until there is something to show: `wake` is called on the
  // program's thread, with the lock held, when the program is about to wait (idle or asleep)
  // after changing the screen, and once when it has ended. It must not call the machine.
  using HostWake = void (*)(void* context);
  void SetHostWake(HostWake wake, void* context);

  // Tells `listen` of every key event posted from now on: its byte as the 8251 sends it (the
  // make code, with BreakBit for a release), the machine time it is due and the time it was
  // posted. Called on the posting thread with the lock held, in posting
  // order; it must not call the machine. For a recorder of the session.
  using KeyListener = void (*)(void* context, std::uint8_t code, std::int64_t due_ms,
                               std::int64_t posted_ms);
  void SetKeyListener(KeyListener listen, void* context);

  // Runs entry on the program's thread. With the virtual clock the program is stepped by
  // RunUntilIdle / RunFor and does not run in between; with the real clock it runs free.
  void Start(GuestEntry entry);

  // For a host with no thread to spare (a page in a browser): runs entry on the calling thread,
  // with the real clock, until it ends, and returns its exit status. Where the program would
  // block, the machine instead calls `yield` without its lock held, so the host can show the
  // screen and post what came in; yield returns within max_ms milliseconds (-1: no limit, once
  // something has come in), and the program carries on as after any wait.
  using HostYield = void (*)(void* context, std::int64_t max_ms);
  int RunHere(GuestEntry entry, HostYield yield, void* context);

  enum class StepEnd : std::uint8_t {
    Idle,         // waiting for a key, no event pending or scheduled
    TimeReached,  // RunFor's span has passed
    VirtualLimit, // RunUntilIdle's virtual time limit passed before the program settled
    WallTimeout,  // the wall-clock limit passed; the program is held at its next stand-in call
    Exited,
  };
  // virtual_limit_ms and ms are spans of virtual time from now.
  StepEnd RunUntilIdle(std::int64_t virtual_limit_ms, int wall_limit_ms);
  StepEnd RunFor(std::int64_t ms, int wall_limit_ms);

  bool WaitExit(int timeout_ms); // real clock: true once the program has ended
  bool Running();                // started and not yet ended
  void Terminate(int status);    // ends a running program at its next stand-in call
  bool Exited();
  int ExitStatus();

private:
  friend class MachineAccess;
  void PowerOn(); // what the machine's own firmware sets up
  struct Impl;
  Impl* impl_ = nullptr; // the lock, the emulated state, clock, event queue and run control
};

// The machine the stand-in calls reach. The host sets it before it starts a program; tests set
// their own.
Machine& CurrentMachine();
void SetCurrentMachine(Machine* machine);

} // namespace pc98
