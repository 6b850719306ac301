// Composing one full frame: a busy picture in all four planes under a screenful of text
// (ANK and full-width, every attribute), as a host does it for every changed frame; and, as
// the floor it is measured against, a plain copy of a frame's bytes.
#include "host/compose.h"
#include "host/font.h"
#include "pc98/machine.h"
#include "pc98/text_cells.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every plane byte different from its neighbours, so no dot pattern repeats for long.
void BusyPlanes(pc98::ScreenSnapshot& screen) {
  for (int p = 0; p < pc98::PlaneCount; ++p)
    for (int i = 0; i < pc98::PlaneVisible; ++i)
      screen.planes[p][i] = static_cast<std::uint8_t>(i * (p + 7) ^ (i >> 5));
}

void ComposeFrame(benchmark::State& state) {
  host::Font font;
  std::string error;
  if (!font.Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  screen->graphics_on = true;
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c)
      screen->palette[i][c] = static_cast<std::uint8_t>((i * (c + 3)) & 15);
  BusyPlanes(*screen);
  const pc98::CellPair kanji = pc98::JisCells(0x467C);
  for (int cell = 0; cell < pc98::TextCells; ++cell) {
    int column = cell % pc98::TextColumns;
    bool wide = column % 4 >= 2;
    screen->chars[cell] = wide ? (column % 2 ? kanji.right : kanji.left)
                               : static_cast<std::uint16_t>('A' + cell % 26);
    screen->attrs[cell] = static_cast<std::uint8_t>((cell % 8) << 5 | (cell % 3 ? 0x01 : 0x1D));
  }
  screen->cursor = {10, 10, true, 1};
  std::vector<std::uint8_t> rgb(host::ScreenBytes);
  for (auto _ : state) {
    host::ComposeScreen(*screen, font, {true, true}, rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetItemsProcessed(state.iterations() * host::ScreenWidth * host::ScreenHeight);
}
BENCHMARK(ComposeFrame)->Name("composing one full 640 x 400 frame")->Unit(benchmark::kMicrosecond);

// The terminal composes the graphics layer alone.
void ComposeGraphicsOnly(benchmark::State& state) {
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  screen->graphics_on = true;
  BusyPlanes(*screen);
  std::vector<std::uint8_t> rgb(host::ScreenBytes);
  for (auto _ : state) {
    host::ComposeGraphics(*screen, rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(ComposeGraphicsOnly)
    ->Name("composing the graphics layer alone")
    ->Unit(benchmark::kMicrosecond);

void CopyFrame(benchmark::State& state) {
  std::vector<std::uint8_t> from(host::ScreenBytes, 0x5A), to(host::ScreenBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * host::ScreenWidth * host::ScreenHeight);
}
BENCHMARK(CopyFrame)
    ->Name("copying one frame's bytes (the floor for composing)")
    ->Unit(benchmark::kMicrosecond);

} // namespace
