// The blink clock: 24-frame phases of the 56.42 Hz display; the cursor on in every other one,
// blinking text off in one of four.
#include "host/display_clock.h"

#include <gtest/gtest.h>

namespace {

using host::DisplayPhase;

// 24 frames at 56.42 Hz are 425381.07 us: the first turn falls at 425382 us.
constexpr std::int64_t PhaseUs = 425'381;
constexpr std::int64_t Inside(int phase) {
  return phase * PhaseUs + PhaseUs / 2;
}

TEST(DisplayClockTest, PhasesInTurn) {
  struct Case {
    std::int64_t at_us;
    bool cursor, blink;
  } cases[] = {
      {0, true, true},
      {PhaseUs, true, true}, // the last moment of the first phase
      {PhaseUs + 1, false, true},
      {Inside(2), true, true},
      {Inside(3), false, false}, // the one phase of four with blinking text hidden
      {Inside(4), true, true},
      {Inside(7), false, false},
      {-5, true, true}, // before the start: as at the start
  };
  for (const Case& c : cases) {
    DisplayPhase p = host::PhaseAt(c.at_us);
    EXPECT_EQ(p.cursor_shown, c.cursor) << c.at_us;
    EXPECT_EQ(p.blink_shown, c.blink) << c.at_us;
  }
}

TEST(DisplayClockTest, NextChangeIsWhereThePhaseTurns) {
  for (std::int64_t t :
       {std::int64_t{0}, PhaseUs - 1, PhaseUs, 5 * PhaseUs + 123, std::int64_t{86'400'000'000}}) {
    std::int64_t next = host::NextPhaseChangeUs(t);
    EXPECT_GT(next, t);
    EXPECT_LE(next - t, PhaseUs + 1);
    EXPECT_EQ(host::PhaseAt(next - 1), host::PhaseAt(t)) << t;
    EXPECT_FALSE(host::PhaseAt(next) == host::PhaseAt(t)) << t;
  }
}

} // namespace
