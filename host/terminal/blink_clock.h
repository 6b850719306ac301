// The display's blink clock as the terminal keeps it: the PC-98's 400-line display runs at
// 56.42 frames a second and its BIOS sets the blink rate so that the cursor shows for 24 frames
// and hides for 24 (about 0.43 s each); blinking characters count the same 24-frame phases and
// hide in one of every four.
#pragma once

#include "host/compose.h"

#include <cstdint>

namespace host::terminal {

// The phases `elapsed_us` microseconds after the terminal first showed the screen.
DisplayPhase BlinkPhaseAt(std::int64_t elapsed_us);

// The first moment after `elapsed_us` at which either phase turns.
std::int64_t NextBlinkTurnUs(std::int64_t elapsed_us);

} // namespace host::terminal
