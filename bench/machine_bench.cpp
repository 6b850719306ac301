// The machine's hot paths: plane memory through the GRCG, and a key going through IRQ 1.
#include "dos/vectors.h"
#include "pc98/machine.h"

#include <benchmark/benchmark.h>

namespace {

void FillThroughGrcg(benchmark::State& state) {
  pc98::Machine machine;
  pc98::SetCurrentMachine(&machine);
  pc98::outp(0x7C, 0x80);
  // Successive writes load the tile registers of planes 0 to 3 in turn, here 00, FF, 00, FF; the
  // mode write to 0x7C restarts that sequence, so it comes first.
  for (int p = 0; p < 4; ++p) pc98::outp(0x7E, (p & 1) ? 0xFF : 0x00);
  pc98::FarPtr plane{pc98::SegPlane[0], 0};
  for (auto _ : state) {
    // In this mode the tiles supply the data, so the 0xFF only triggers the write.
    for (int i = 0; i < pc98::PlaneVisible; ++i) plane[i] = 0xFF;
  }
  benchmark::DoNotOptimize(pc98::ReadMemory(pc98::SegPlane[1], 0));
  state.SetItemsProcessed(state.iterations() * pc98::PlaneVisible);
  pc98::SetCurrentMachine(nullptr);
}
BENCHMARK(FillThroughGrcg)->Name("filling the screen in one colour through the GRCG");

volatile std::uint8_t LastKey;

void StoreKey() {
  pc98::inp(0x43);
  pc98::outp(0x43, 0x16);
  LastKey = pc98::inp(0x41);
  // End of interrupt: without it the controller holds back the next IRQ 1.
  pc98::outp(0x00, 0x20);
}

void KeyThroughIrq1(benchmark::State& state) {
  pc98::Machine machine;
  pc98::SetCurrentMachine(&machine);
  dos::setvect(0x09, StoreKey);
  for (auto _ : state) {
    machine.PostKey(0x4A, pc98::KeyEdge::Make);
    machine.WaitForInterrupt();
  }
  benchmark::DoNotOptimize(LastKey);
  // Cleared while the local machine still exists, so the current pointer never dangles.
  pc98::SetCurrentMachine(nullptr);
}
BENCHMARK(KeyThroughIrq1)->Name("a key posted and taken by the program's handler");

} // namespace
