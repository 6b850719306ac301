// Arbitrary bytes as a picture file: the first four bytes are the position (x, then y, 16-bit
// little-endian) at which LoadPictureAt places it; the rest is the file, which is placed with
// LoadPictureAt. One input in 128, by its bytes, also has it read by LoadPicture and shown where
// the game shows its pictures: that reads and draws the game's whole 272 x 400 whatever the
// file holds. Each byte drawn is a call into the machine, and most of the time goes there: a
// placement that would draw more than an eighth of the screen is tried for one input in 8 only
// (the others are dropped at once), so that small and partly hidden pictures, where the edges
// are, get most of the runs.
#include "fuzz_support.h"
#include "game_state.h"
#include "pc98/machine_access.h"
#include "quiz/picture.h"
#include "tools/gt3/gt3_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace {

constexpr int PositionBytes = 4;

std::int16_t Word(const std::uint8_t* p) {
  return static_cast<std::int16_t>(p[0] | p[1] << 8);
}

// The bytes a placement at (x, y) draws, as far as the header says (read as the game reads
// it); a header the tool's reader does not take counts as the whole screen.
int DrawnBytes(int x, int y, const std::uint8_t* file, std::size_t size) {
  std::optional<gt3::Gt3Header> h = gt3::ReadGt3Header(std::span(file, size));
  if (!h) return pc98::PlaneVisible * pc98::PlaneCount;
  int column = static_cast<std::int16_t>(x) >> 3, top = static_cast<std::int16_t>(y);
  int bytes = static_cast<std::int16_t>(h->width) >> 3;
  int lines = static_cast<std::int16_t>(h->height);
  int columns = std::max(0, std::min(80, column + bytes) - std::max(0, column));
  int rows = std::max(0, std::min(400, top + lines) - std::max(0, top));
  return columns * rows * pc98::PlaneCount;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < PositionBytes) return -1;
  int x = Word(data), y = Word(data + 2);
  std::uint32_t hash = fuzz::Hash(data, size);
  constexpr int Eighth = pc98::PlaneVisible * pc98::PlaneCount / 8;
  if (DrawnBytes(x, y, data + PositionBytes, size - PositionBytes) > Eighth && hash % 8 != 0)
    return -1;
  fuzz::WriteFile("pic.gt3", data + PositionBytes, size - PositionBytes);
  fuzz::ResetGame();
  fuzz::GuestMachine guest;
  pc98::Machine& m = guest.machine();

  if (hash % 128 == 0) {
    LoadPicture("pic.gt3");
    ShowPicture(368, 0);
    // The game's picture stands in byte columns 46 to 79 and touches nothing left of them.
    {
      pc98::MachineAccess a(m, pc98::MachineAccess::Entry::Host);
      for (int p = 0; p < pc98::PlaneCount; ++p)
        for (int line = 0; line < PictureHeight; ++line)
          for (int c = 0; c < 46; ++c) FUZZ_CHECK(a->graphics.planes[0][p][line * 80 + c] == 0);
    }
  }

  LoadPictureAt(x, y, "pic.gt3");
  // Wherever it is placed, only the visible part of the planes is written.
  static const pc98::GraphicsLayer untouched{};
  {
    pc98::MachineAccess a(m, pc98::MachineAccess::Entry::Host);
    for (int p = 0; p < pc98::PlaneCount; ++p) {
      FUZZ_CHECK(std::memcmp(a->graphics.planes[0][p] + pc98::PlaneVisible,
                             untouched.planes[0][p] + pc98::PlaneVisible,
                             pc98::PlaneSize - pc98::PlaneVisible) == 0);
      FUZZ_CHECK(std::memcmp(a->graphics.planes[1][p], untouched.planes[1][p], pc98::PlaneSize) ==
                 0);
    }
  }
  guest.CheckScreen();
  return 0;
}
