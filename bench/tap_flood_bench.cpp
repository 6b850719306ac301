// A flood of keys at one instant: a script of taps all due at the same virtual time, parsed,
// posted and delivered through IRQ 1 to the program's own handler. A million taps should take
// well under a second.
#include "dos/vectors.h"
#include "host/headless.h"
#include "host/startup.h"
#include "pc98/machine.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

volatile std::uint8_t LastKey;
long KeysSeen; // the program's thread counts; read once the run is over

void TakeKey() {
  pc98::inp(0x43);
  pc98::outp(0x43, 0x16);
  LastKey = pc98::inp(0x41);
  ++KeysSeen;
  pc98::outp(0x00, 0x20);
}

void WaitForKeys() {
  dos::setvect(0x09, TakeKey);
  for (;;) pc98::WaitForInterrupt();
}

void TapsAtOneInstant(benchmark::State& state) {
  const long taps = state.range(0);
  std::string script = "run\n"; // the program hooks the keyboard first
  for (long i = 0; i < taps; ++i) script += "tap KP1\n";
  script += "run\n";
  host::HeadlessLimits limits;
  limits.run_wall_ms = 600'000; // the measurement, not the limit, says how long it took
  for (auto _ : state) {
    KeysSeen = 0;
    std::ostringstream messages;
    host::HeadlessFrontEnd front_end(script, "script", "bench", messages, limits);
    host::RunOnFrontEnd(front_end, &WaitForKeys, "bench", messages);
    if (KeysSeen != 2 * taps) state.SkipWithError("not every key reached the program");
  }
  state.SetItemsProcessed(state.iterations() * taps);
}
BENCHMARK(TapsAtOneInstant)
    ->Name("taps at one instant, from the script to the program's handler")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void PostedAtOneInstant(benchmark::State& state) {
  const long keys = state.range(0);
  for (auto _ : state) {
    pc98::Machine machine;
    pc98::SetCurrentMachine(&machine);
    dos::setvect(0x09, TakeKey);
    KeysSeen = 0;
    for (long i = 0; i < keys; ++i)
      machine.PostKey(0x4A, i & 1 ? pc98::KeyEdge::Break : pc98::KeyEdge::Make, 50 * (i & 1));
    machine.RunFor(100, 600'000);
    pc98::SetCurrentMachine(nullptr);
    if (KeysSeen != keys) state.SkipWithError("not every key reached the program");
  }
  state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(PostedAtOneInstant)
    ->Name("keys posted at one instant and delivered")
    ->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
