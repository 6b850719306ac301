#include "host/terminal/blink_clock.h"

namespace host::terminal {
namespace {

constexpr std::int64_t FramesPerKiloSecond = 56'420;
constexpr std::int64_t PhaseFrames = 24;
// A phase in microseconds times frames per 1000 s, so that all of it stays in integers.
constexpr std::int64_t PhaseSpan = PhaseFrames * 1'000'000'000;

std::int64_t PhaseNumber(std::int64_t elapsed_us) {
  return elapsed_us < 0 ? 0 : elapsed_us * FramesPerKiloSecond / PhaseSpan;
}

} // namespace

DisplayPhase BlinkPhaseAt(std::int64_t elapsed_us) {
  std::int64_t n = PhaseNumber(elapsed_us);
  DisplayPhase phase;
  phase.cursor_shown = n % 2 == 0;
  phase.blink_shown = n % 4 != 3;
  return phase;
}

std::int64_t NextBlinkTurnUs(std::int64_t elapsed_us) {
  std::int64_t next = PhaseNumber(elapsed_us) + 1;
  return (next * PhaseSpan + FramesPerKiloSecond - 1) / FramesPerKiloSecond;
}

} // namespace host::terminal
