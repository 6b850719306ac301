#include "host/terminal/blink_clock.h"

#include <gtest/gtest.h>

namespace host::terminal {
namespace {

// One phase is 24 frames at 56.42 Hz: 425381.07 microseconds; this is the first whole one after.
constexpr std::int64_t PhaseUs = 425'382;

TEST(BlinkClock, CursorHalfTheTimeBlinkingTextThreeQuarters) {
  struct Case {
    std::int64_t at_us;
    bool cursor, blink;
  };
  const Case cases[] = {
      {0, true, true},           {PhaseUs - 1, true, true},   {PhaseUs, false, true},
      {2 * PhaseUs, true, true}, {3 * PhaseUs, false, false}, {4 * PhaseUs, true, true},
      {-5, true, true}, // before the start: as at the start
  };
  for (const Case& c : cases) {
    DisplayPhase p = BlinkPhaseAt(c.at_us);
    EXPECT_EQ(p.cursor_shown, c.cursor) << c.at_us;
    EXPECT_EQ(p.blink_shown, c.blink) << c.at_us;
  }
}

TEST(BlinkClock, NextTurnIsWherePhaseChanges) {
  for (std::int64_t t : {std::int64_t{0}, PhaseUs - 1, PhaseUs, 10 * PhaseUs + 7}) {
    std::int64_t next = NextBlinkTurnUs(t);
    EXPECT_GT(next, t);
    EXPECT_LE(next - t, PhaseUs);
    EXPECT_NE(BlinkPhaseAt(next - 1).cursor_shown, BlinkPhaseAt(next).cursor_shown) << t;
  }
}

} // namespace
} // namespace host::terminal
