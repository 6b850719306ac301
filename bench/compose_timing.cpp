// The composition benchmark's pair for a build without Google Benchmark (the WebAssembly one,
// run by node): compose_timing FONT_PACK prints the time of composing one full frame and of
// copying a frame's bytes, each the best of several rounds.
#include "bench/busy_frame.h"
#include "host/compose.h"
#include "host/font.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

template <typename F> double BestUs(int rounds, int per_round, F&& f) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < per_round; ++i) f();
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count() / per_round);
  }
  return best;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: compose_timing FONT_PACK\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::uint8_t> pack((std::istreambuf_iterator<char>(in)), {});
  host::Font font;
  std::string error;
  if (!font.Unpack(pack.data(), pack.size(), error)) {
    std::fprintf(stderr, "compose_timing: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  bench::BusyFrame(*screen);
  std::vector<std::uint8_t> rgb(host::ScreenBytes), from(host::ScreenBytes, 0x5A);
  volatile std::uint8_t sink = 0;
  double compose = BestUs(10, 50, [&] {
    host::ComposeScreen(*screen, font, {true, true}, rgb.data());
    sink = sink + rgb[12345];
  });
  double copy = BestUs(10, 500, [&] {
    std::memcpy(rgb.data(), from.data(), rgb.size());
    sink = sink + rgb[54321];
  });
  std::printf("composing one full 640 x 400 frame: %.0f us\n", compose);
  std::printf("copying one frame's bytes (the floor): %.0f us\n", copy);
  std::printf("composing takes %.1f times the copy\n", compose / copy);
  return 0;
}
