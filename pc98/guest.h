// What a program on the PC-9801 may call: far pointers into the machine's memory, the I/O
// ports, the display BIOS, the halt of a busy wait, and the interrupt vector's handler type.
// Everything else about the machine stays on the host's side of it (pc98/machine.h).
#pragma once

#include <cstdint>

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

inline constexpr int PlaneSize = 0x8000;   // bytes a plane has
inline constexpr int PlaneVisible = 32000; // 80 bytes x 400 lines
inline constexpr int PlaneCount = 4;

inline constexpr std::uint16_t SegTextChars = 0xA000;
inline constexpr std::uint16_t SegTextAttrs = 0xA200;
inline constexpr std::uint16_t SegPlane[PlaneCount] = {0xA800, 0xB000, 0xB800, 0xE000};

// INT 18h register block; only the registers a call names are read.
struct Regs {
  std::uint8_t ah = 0, al = 0, bh = 0, bl = 0, ch = 0, cl = 0, dh = 0, dl = 0;
};

// The processor's byte access to memory; addresses with no memory read FFh.
std::uint8_t ReadMemory(std::uint16_t seg, std::uint32_t off);
void WriteMemory(std::uint16_t seg, std::uint32_t off, std::uint8_t value);

// A byte of the machine's memory, reached through a far pointer.
class MemRef {
public:
  MemRef(std::uint16_t seg, std::uint32_t off) : seg_(seg), off_(off) {}
  operator std::uint8_t() const { return ReadMemory(seg_, off_); }
  MemRef& operator=(std::uint8_t v) {
    WriteMemory(seg_, off_, v);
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
void WaitForInterrupt();            // the stand-in for HLT in every busy wait

} // namespace pc98
