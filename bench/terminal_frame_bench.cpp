// The terminal's cells of a busy frame (bench/busy_frame.h), as its host builds them for every
// changed frame, and the bytes that draw them whole, in each colour depth.
#include "bench/busy_frame.h"
#include "host/terminal/cell_frame.h"
#include "host/terminal/frame_writer.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using host::terminal::ColourDepth;

ColourDepth DepthOf(const benchmark::State& state) {
  return state.range(0) ? ColourDepth::Palette256 : ColourDepth::TrueColour;
}

void BuildCells(benchmark::State& state) {
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  bench::BusyFrame(*screen);
  auto frame = std::make_unique<host::terminal::TermFrame>();
  host::terminal::FrameBuilder builder(DepthOf(state));
  for (auto _ : state) {
    builder.Build(*screen, {true, true}, *frame);
    benchmark::DoNotOptimize(frame->cells);
  }
}
BENCHMARK(BuildCells)
    ->Name("the terminal's cells of a busy frame (1: 256 colours)")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void WriteWhole(benchmark::State& state) {
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  bench::BusyFrame(*screen);
  auto frame = std::make_unique<host::terminal::TermFrame>();
  host::terminal::FrameBuilder builder(DepthOf(state));
  builder.Build(*screen, {true, true}, *frame);
  host::terminal::FrameWriter writer(DepthOf(state));
  std::string out;
  for (auto _ : state) {
    out.clear();
    writer.Invalidate();
    writer.Write(*frame, 0, 0, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(WriteWhole)
    ->Name("the bytes that draw them whole (1: 256 colours)")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
