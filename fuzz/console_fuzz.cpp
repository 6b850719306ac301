// Arbitrary bytes through the text console and the DOS console: the input is a stream of
// operations, each a byte naming it and the bytes it takes (a window, a position, an
// attribute, a piece of text), so that text of every kind (escape sequences, lone lead bytes,
// the NEC rows, control codes) meets windows of every shape, with and without the
// function-key line.
#include "dos/console.h"
#include "fuzz_support.h"
#include "pc98/conio.h"
#include "pc98/machine_access.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class Input {
public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Signed() { return static_cast<std::int8_t>(Byte()); }
  // A piece of text: a length byte, then that many bytes (fewer at the end of the input).
  std::size_t Piece(char* out, std::size_t room) {
    std::size_t n = Byte();
    if (n > size_ - at_) n = size_ - at_;
    if (n > room) n = room;
    std::memcpy(out, data_ + at_, n);
    at_ += n;
    return n;
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::GuestMachine guest;
  pc98::Machine& m = guest.machine();
  Input in(data, size);
  SetTextMode(0);
  static std::uint8_t saved[pc98::TextCells * 4];
  char text[256 + 1];
  while (!in.Empty()) {
    switch (in.Byte() % 10) {
    case 0: { // windows inside, across and off the screen, inverted ones too
      int left = in.Signed(), top = in.Signed(), right = in.Signed(), bottom = in.Signed();
      SetWindow(left, top, right, bottom);
      break;
    }
    case 1: {
      std::size_t n = in.Piece(text, sizeof text - 1);
      text[n] = '\0';
      ConPuts(text);
      break;
    }
    case 2: {
      std::size_t n = in.Piece(text, sizeof text - 1);
      text[n] = '\0';
      ConPrintf("%s", text);
      break;
    }
    case 3: { // standard output, zero bytes included
      std::size_t n = in.Piece(text, sizeof text - 1);
      dos::CurrentConsole().Write(text, static_cast<int>(n));
      break;
    }
    case 4: {
      int x = in.Signed(), y = in.Signed();
      gotoxy(x, y);
      break;
    }
    case 5:
      SetTextAttr(in.Byte() | in.Byte() << 8);
      break;
    case 6:
      clrscr();
      break;
    case 7: {
      int left = in.Signed(), top = in.Signed(), right = in.Signed(), bottom = in.Signed();
      if (SaveText(left, top, right, bottom, saved)) RestoreText(left, top, right, bottom, saved);
      break;
    }
    case 8: { // the function-key line and the cursor, as the game switches them
      std::uint8_t b = in.Byte();
      dos::CurrentConsole().Write(b & 1 ? "\x1b[>1h" : "\x1b[>1l", 5);
      SetCursor(b >> 1 & 3);
      break;
    }
    case 9:
      SetTextMode(0);
      break;
    }
    guest.CheckScreen();
    const pc98::ConsoleState c = pc98::MachineAccess(m, pc98::MachineAccess::Entry::Host)->console;
    FUZZ_CHECK(c.left >= 1 && c.left <= c.right && c.right <= pc98::TextColumns);
    FUZZ_CHECK(c.top >= 1 && c.top <= c.bottom && c.bottom <= pc98::TextRows);
  }
  return 0;
}
