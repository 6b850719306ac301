// The headless host's dumps of a busy screen (bench/busy_frame.h): the text, the text as a
// terminal lays it out, and the state as JSON, each written for every dump command of a script.
#include "bench/busy_frame.h"
#include "host/dumps.h"
#include "pc98/machine.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

template <typename Dump> void DumpScreen(benchmark::State& state, Dump dump) {
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  bench::BusyFrame(*screen);
  for (auto _ : state) {
    std::string text = dump(*screen);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * pc98::TextCells);
}

void DumpText(benchmark::State& state) {
  DumpScreen(state, [](const pc98::ScreenSnapshot& s) { return host::TextDump(s); });
}
BENCHMARK(DumpText)->Name("text dump of a full screen")->Unit(benchmark::kMicrosecond);

void DumpTerminal(benchmark::State& state) {
  DumpScreen(state, [](const pc98::ScreenSnapshot& s) { return host::TerminalDump(s, 2); });
}
BENCHMARK(DumpTerminal)
    ->Name("terminal dump of a full screen (ambiguous characters wide)")
    ->Unit(benchmark::kMicrosecond);

void DumpState(benchmark::State& state) {
  DumpScreen(state, [](const pc98::ScreenSnapshot& s) { return host::StateJson(s); });
}
BENCHMARK(DumpState)->Name("state dump of a full screen")->Unit(benchmark::kMicrosecond);

} // namespace
