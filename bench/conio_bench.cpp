// Printing a screenful through ConPrintf: 25 rows of 79 columns, half of them double-byte.
#include "pc98/conio.h"
#include "pc98/machine_access.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void PrintScreenful(benchmark::State& state) {
  pc98::Machine machine;
  pc98::SetCurrentMachine(&machine);
  pc98::MachineAccess(machine, pc98::MachineAccess::Entry::Host)->reserved_rows = 0;
  SetTextMode(0);
  std::string line;
  for (int i = 0; i < 19; ++i) line += "ab\x8A\xBF"; // "ab" and a kanji: 4 columns
  for (auto _ : state) {
    clrscr();
    for (int row = 1; row <= 25; ++row) {
      gotoxy(1, row);
      SetTextColor(row);
      ConPrintf("%02d %s", row, line.c_str());
    }
    benchmark::DoNotOptimize(machine.ScreenVersion());
  }
  state.SetItemsProcessed(state.iterations() * 25 * 79); // cells written
  pc98::SetCurrentMachine(nullptr);
}
BENCHMARK(PrintScreenful)->Name("printing a screenful through ConPrintf");

} // namespace
