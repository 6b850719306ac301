// The terminal's cells of a busy frame (bench/busy_frame.h), as its host builds them for every
// changed frame, and the bytes that draw them whole, in each colour depth; and the steps of a
// frame on a busy and on a blank screen (graphics on, no dot set, no character): built, built
// again at another phase, drawn whole, drawn where the phase changed it.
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

// A screen, its frame at both phases, and a builder and writer in 24-bit colour. Arg 0: the
// busy frame; 1: a blank screen with the graphics on.
struct Steps {
  std::unique_ptr<pc98::ScreenSnapshot> screen = std::make_unique<pc98::ScreenSnapshot>();
  std::unique_ptr<host::terminal::TermFrame[]> frames =
      std::make_unique<host::terminal::TermFrame[]>(2);
  host::terminal::FrameBuilder builder{ColourDepth::TrueColour};
  host::terminal::FrameWriter writer{ColourDepth::TrueColour};
  std::string out;

  explicit Steps(const benchmark::State& state) {
    if (state.range(0) == 0) {
      bench::BusyFrame(*screen);
    } else {
      screen->graphics_on = true;
      for (auto& c : screen->chars) c = ' ';
      for (auto& a : screen->attrs) a = 0xE1;
      screen->cursor = {10, 10, true, 1};
    }
    builder.Build(*screen, {true, true}, frames[0]);
    builder.Rephase(*screen, {false, false}, frames[1]);
  }
};

// Arg 1 also: 1 changes a dot of the graphics before each Build, which must then read them
// again; arg 2: 1 shows the graphics as a kitty image, which draws them.
void BuildScreen(benchmark::State& state) {
  Steps steps(state);
  bool change = state.range(1) != 0;
  if (state.range(2)) steps.builder.SetGraphicsMode(host::terminal::GraphicsMode::Kitty);
  for (auto _ : state) {
    if (change) steps.screen->planes[0][1000] ^= 1;
    steps.builder.Build(*steps.screen, {true, true}, steps.frames[0]);
    benchmark::DoNotOptimize(steps.frames[0].cells);
  }
}
BENCHMARK(BuildScreen)
    ->Name("a frame built (0: busy, 1: blank / 1: its graphics changed / 1: as an image)")
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void RephaseScreen(benchmark::State& state) {
  Steps steps(state);
  int phase = 0;
  for (auto _ : state) {
    bool shown = phase == 0;
    steps.builder.Rephase(*steps.screen, {shown, shown}, steps.frames[phase]);
    benchmark::DoNotOptimize(steps.frames[phase].cells);
    phase ^= 1;
  }
}
BENCHMARK(RephaseScreen)
    ->Name("the same frame at the other phase (0: busy, 1: blank)")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// Arg 1 also: 0 draws the frame whole every time, 1 where the phase changed it.
void WriteScreen(benchmark::State& state) {
  Steps steps(state);
  bool whole = state.range(1) == 0;
  int phase = 0;
  for (auto _ : state) {
    steps.out.clear();
    if (whole) steps.writer.Invalidate();
    steps.writer.Write(steps.frames[phase], 0, 0, steps.out);
    benchmark::DoNotOptimize(steps.out.data());
    if (!whole) phase ^= 1;
  }
}
BENCHMARK(WriteScreen)
    ->Name("a frame drawn (0: busy, 1: blank / 0: whole, 1: where the phase changed it)")
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
