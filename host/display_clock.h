// The PC-98's blink clock, kept by the hosts that show the screen over time: the 400-line
// display runs at 56.42 frames a second, and its BIOS sets the blink rate so that the cursor is
// shown 24 frames and hidden 24 (about 0.43 s each); blinking characters count the same
// 24-frame phases and hide in one of every four.
#pragma once

#include "host/compose.h"

#include <cstdint>

namespace host {

inline constexpr std::int64_t DisplayMilliHz = 56'420; // frames per 1000 s
inline constexpr std::int64_t BlinkPhaseFrames = 24;

// The phase `elapsed_us` microseconds after the display started.
DisplayPhase PhaseAt(std::int64_t elapsed_us);

// The first time after `elapsed_us` at which the phase turns.
std::int64_t NextPhaseChangeUs(std::int64_t elapsed_us);

inline bool operator==(const DisplayPhase& a, const DisplayPhase& b) {
  return a.blink_shown == b.blink_shown && a.cursor_shown == b.cursor_shown;
}

} // namespace host
