#include "host/display_clock.h"

namespace host {
namespace {

// Phase n spans [n * PhaseSpan, (n + 1) * PhaseSpan) in these units: microseconds times the
// frame rate in millihertz, so that everything stays in integers.
constexpr std::int64_t PhaseSpan = BlinkPhaseFrames * 1'000'000'000; // frames * us * mHz

std::int64_t PhaseIndex(std::int64_t elapsed_us) {
  if (elapsed_us < 0) return 0;
  return elapsed_us * DisplayMilliHz / PhaseSpan;
}

} // namespace

DisplayPhase PhaseAt(std::int64_t elapsed_us) {
  std::int64_t n = PhaseIndex(elapsed_us);
  DisplayPhase phase;
  phase.cursor_shown = n % 2 == 0;
  phase.blink_shown = n % 4 != 3; // the screen's first moments show everything
  return phase;
}

std::int64_t NextPhaseChangeUs(std::int64_t elapsed_us) {
  std::int64_t next = PhaseIndex(elapsed_us) + 1;
  return (next * PhaseSpan + DisplayMilliHz - 1) / DisplayMilliHz;
}

} // namespace host
