// The machine that stands in for the PC-9801: memory map, ports and devices, display BIOS,
// interrupt vectors, clock and event queue. One Machine holds all emulated state. The program
// (the guest) runs on its own thread and reaches the machine only through the stand-in calls
// below; the host posts key events and reads the screen under the machine's lock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace pc98 {

using InterruptHandler = void (*)();
using GuestEntry = void (*)();

// Thrown by dos::exit and by a stand-in call of a program the host has terminated; the
// machine's guest thread catches it and records the status.
struct ProgramExit {
  int status;
};

inline constexpr int TextColumns = 80;
inline constexpr int TextRows = 25;
inline constexpr int TextCells = TextColumns * TextRows;
inline constexpr int TextWords = 0x1000; // the text chip addresses 12-bit words

inline constexpr int PlaneSize = 0x8000;   // bytes a plane has
inline constexpr int PlaneVisible = 32000; // 80 bytes x 400 lines
inline constexpr int PlaneCount = 4;
inline constexpr int PageCount = 2;

inline constexpr std::uint16_t SegTextChars = 0xA000;
inline constexpr std::uint16_t SegTextAttrs = 0xA200;
inline constexpr std::uint16_t SegPlane[PlaneCount] = {0xA800, 0xB000, 0xB800, 0xE000};

// 8251 status bits.
inline constexpr std::uint8_t UsartTxReady = 0x01;
inline constexpr std::uint8_t UsartRxReady = 0x02;
inline constexpr std::uint8_t UsartTxEmpty = 0x04;
inline constexpr std::uint8_t UsartParityError = 0x08;
inline constexpr std::uint8_t UsartOverrunError = 0x10;
inline constexpr std::uint8_t UsartFramingError = 0x20;
inline constexpr std::uint8_t UsartErrors = 0x38;

inline constexpr std::uint8_t DefaultTextAttr = 0xE1; // white, visible: the DOS console's own

enum class GrcgMode : std::uint8_t { Off, Tdw, Rmw };
enum class ClockKind : std::uint8_t { Real, Virtual };

// INT 18h register block; only the registers a call names are read.
struct Regs {
  std::uint8_t ah = 0, al = 0, bh = 0, bl = 0, ch = 0, cl = 0, dh = 0, dl = 0;
};

struct TextLayer {
  std::uint16_t chars[TextWords] = {}; // A000h: cell words as the PC-98 stores them
  std::uint8_t attrs[TextWords] = {};  // A200h: the even bytes; odd bytes do not exist
};

struct GraphicsLayer {
  std::uint8_t planes[PageCount][PlaneCount][PlaneSize] = {};
  std::uint8_t palette[16][3] = {}; // green, red, blue, 0 to 15
  std::uint8_t palette_index = 0;   // port A8h
  bool display_on = false;          // INT 18h AH 40h / 41h
  bool analog16 = false;            // port 6Ah, 01h
  std::uint8_t area = 0;            // INT 18h AH 42h CH
  std::uint8_t show_page = 0;       // port A4h
  std::uint8_t access_page = 0;     // port A6h
  GrcgMode grcg = GrcgMode::Off;
  std::uint8_t grcg_disable = 0; // port 7Ch bits 0-3: planes left alone
  std::uint8_t tiles[PlaneCount] = {};
  int tile_next = 0; // which tile the next 7Eh write loads
};

struct Usart {
  std::uint8_t data = 0;
  std::uint8_t status = UsartTxReady | UsartTxEmpty;
  int resets = 0; // error-reset commands (16h) seen, for tests
};

struct InterruptController {
  bool irq1_in_service = false; // set while IRQ 1 waits for its end of interrupt
  int eoi_count = 0;
};

// The hardware cursor, in 0-based screen cells; the console library and the DOS console both
// move it.
struct CrtCursor {
  int x = 0, y = 0;
  bool visible = true;
  int shape = 1; // 1 full-height block, 2 underline
};

// The console library's state (text window and attribute).
struct ConsoleState {
  int left = 1, top = 1, right = 80, bottom = 25; // screen columns and rows, inclusive
  int attr = 0x07;                                // as SetTextAttr takes it
};

// The DOS console's state: function-key line and the escape sequence being read.
struct DosConsoleState {
  bool fkey_line = true; // MS-DOS starts with it shown
  std::uint8_t attr = DefaultTextAttr;
  char pending[32] = {}; // an escape sequence or a Shift-JIS lead byte not yet complete
  int pending_length = 0;
};

// The system's keyboard buffer that the machine's own IRQ 1 handler fills.
struct KeyBuffer {
  std::uint16_t words[16] = {}; // (key code << 8) | character
  int head = 0, count = 0;
};

struct KeyEvent {
  std::int64_t time_ms = 0;
  std::uint8_t code = 0;
  std::uint8_t errors = 0; // 8251 error bits delivered with the byte (tests)
  std::uint64_t order = 0; // ties at one time keep their posting order
};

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
  bool fkey_line = true;
  bool keyboard_hooked = false;
};

class Machine {
public:
  explicit Machine(ClockKind clock = ClockKind::Virtual);
  ~Machine(); // a guest still running is terminated and joined
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // ---- Emulated state. Guarded by Mutex(); stand-in calls lock it themselves.
  TextLayer text;
  GraphicsLayer graphics;
  Usart usart;
  InterruptController pic;
  CrtCursor cursor;
  ConsoleState console;
  DosConsoleState dos_console;
  KeyBuffer key_buffer;
  InterruptHandler vectors[256] = {};
  unsigned unknown_port_reads = 0;
  unsigned unknown_port_writes = 0;
  std::uint64_t screen_version = 0; // raised by every change the screen can show

  std::mutex& Mutex() { return mutex_; }

  // The machine's own keyboard handler (vector 09h until a program replaces it): reads the
  // 8251, puts make codes with their character into the key buffer, ends the interrupt.
  static void SystemKeyboardHandler();
  bool KeyboardHooked() const { return vectors[0x09] != &SystemKeyboardHandler; }

  // ---- Guest side (called on the program's thread, through the stand-in calls). Each takes
  // the lock itself and may run an interrupt handler, so call none of them holding Mutex().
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
  void PostKey(std::uint8_t code, std::int64_t at_ms = -1, std::uint8_t errors = 0); // -1: now
  void Snapshot(ScreenSnapshot& out);

  // Lets a front-end sleep until there is something to show: `wake` is called on the
  // program's thread, with the lock held, when the program is about to wait (idle or asleep)
  // after changing the screen, and once when it has ended. It must not call the machine.
  using HostWake = void (*)(void* context);
  void SetHostWake(HostWake wake, void* context);

  // Runs entry on the program's thread. With the virtual clock the program is stepped by
  // RunUntilIdle / RunFor and does not run in between; with the real clock it runs free.
  void Start(GuestEntry entry);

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
  void Terminate(int status);    // ends a running program at its next stand-in call
  bool Exited();
  int ExitStatus();

private:
  struct Impl;
  std::mutex mutex_;
  Impl* impl_ = nullptr; // clock, event queue and run control; see machine.cpp
};

// The machine the stand-in calls reach. The host sets it before it starts a program; tests set
// their own.
Machine& CurrentMachine();
void SetCurrentMachine(Machine* machine);

// ---- The stand-in calls a program makes.

// A byte of the machine's memory, reached through a far pointer.
class MemRef {
public:
  MemRef(std::uint16_t seg, std::uint32_t off) : seg_(seg), off_(off) {}
  operator std::uint8_t() const { return CurrentMachine().ReadByte(seg_, off_); }
  MemRef& operator=(std::uint8_t v) {
    CurrentMachine().WriteByte(seg_, off_, v);
    return *this;
  }
  MemRef& operator=(const MemRef& other) { return *this = static_cast<std::uint8_t>(other); }
  MemRef& operator|=(std::uint8_t v) { return *this = static_cast<std::uint8_t>(*this | v); }
  MemRef& operator&=(std::uint8_t v) { return *this = static_cast<std::uint8_t>(*this & v); }
  MemRef& operator^=(std::uint8_t v) { return *this = static_cast<std::uint8_t>(*this ^ v); }

private:
  std::uint16_t seg_;
  std::uint32_t off_;
};

// A real-mode far pointer: the offset wraps within its 64 KiB segment.
struct FarPtr {
  std::uint16_t seg = 0, off = 0;
  bool IsNull() const { return seg == 0 && off == 0; }
  FarPtr operator+(long i) const {
    return {seg, static_cast<std::uint16_t>(off + static_cast<std::uint16_t>(i))};
  }
  MemRef operator[](long i) const { return MemRef(seg, static_cast<std::uint16_t>(off + i)); }
  MemRef operator*() const { return MemRef(seg, off); }
};

void outp(std::uint16_t port, std::uint8_t value);
std::uint8_t inp(std::uint16_t port);
void int86(int number, Regs& regs); // INT 18h; any other number is ignored
void WaitForInterrupt();

} // namespace pc98
