// Composing one full frame (bench/busy_frame.h), as a host does it for every changed frame;
// and, as the floor it is measured against, a plain copy of a frame's bytes.
#include "bench/busy_frame.h"
#include "host/compose.h"
#include "host/font.h"
#include "pc98/machine.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void ComposeFrame(benchmark::State& state) {
  host::Font font;
  std::string error;
  if (!font.Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  bench::BusyFrame(*screen);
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
  bench::BusyPlanes(*screen);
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
