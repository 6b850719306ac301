// The graphics summed into the terminal's cell quarters, as its host does for every frame
// with the graphics on: busy planes, a few bytes set (every 97th), and clear planes.
#include "bench/busy_frame.h"
#include "host/graphics_sums.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

void SumQuarters(benchmark::State& state) {
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  bench::BusyFrame(*screen);
  if (state.range(0) != 0)
    for (auto& plane : screen->planes)
      for (int i = 0; i < pc98::PlaneVisible; ++i)
        if (state.range(0) == 2 || i % 97 != 0) plane[i] = 0;
  auto sums = std::make_unique<host::CellQuarters>();
  for (auto _ : state) {
    host::SumGraphicsQuarters(*screen, *sums);
    benchmark::DoNotOptimize(sums->sums);
  }
}
BENCHMARK(SumQuarters)
    ->Name("the graphics' sums by cell quarter (0: busy, 1: sparse, 2: clear)")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

} // namespace
