// The machine's emulated state: text and graphics memory, the devices, the vector table and
// what the console library keeps. It lives inside the machine under its lock; only the machine's
// own code and the in-house users that hold a MachineAccess (pc98/machine_access.h) reach it.
#pragma once

#include "pc98/guest.h"

#include <cstdint>

namespace pc98 {

inline constexpr int TextWords = 0x1000; // the text chip addresses 12-bit words
inline constexpr int PageCount = 2;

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

// The system's keyboard buffer that the machine's own IRQ 1 handler fills.
struct KeyBuffer {
  std::uint16_t words[16] = {}; // (key code << 8) | character
  int head = 0, count = 0;
};

struct MachineState {
  TextLayer text;
  GraphicsLayer graphics;
  Usart usart;
  InterruptController pic;
  CrtCursor cursor;
  ConsoleState console;
  KeyBuffer key_buffer;
  InterruptHandler vectors[256] = {};
  // Rows at the bottom of the text screen that text output, scrolling and clearing leave
  // alone: the DOS console keeps one for its function-key line while the line is shown.
  int reserved_rows = 1; // MS-DOS starts with the line shown
  unsigned unknown_port_reads = 0;
  unsigned unknown_port_writes = 0;
  std::uint64_t screen_version = 0; // raised by every change the screen can show
};

} // namespace pc98
