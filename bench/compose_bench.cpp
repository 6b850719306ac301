// Composing one full frame: a busy picture in all four planes under a screenful of text
// (ANK and full-width, every attribute), as a host does it for every changed frame.
#include "host/compose.h"
#include "host/font.h"
#include "pc98/machine.h"
#include "pc98/text_cells.h"

#include <benchmark/benchmark.h>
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
  screen->graphics_on = true;
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c)
      screen->palette[i][c] = static_cast<std::uint8_t>((i * (c + 3)) & 15);
  for (int p = 0; p < pc98::PlaneCount; ++p)
    for (int i = 0; i < pc98::PlaneVisible; ++i)
      screen->planes[p][i] = static_cast<std::uint8_t>(i * (p + 7) ^ (i >> 5));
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

} // namespace
