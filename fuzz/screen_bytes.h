// A screen made of a fuzz input's bytes, for the targets that read screens rather than files.
#pragma once

#include "pc98/machine.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Fills every part of `s` from the bytes, taken in turn and again from the start when they run
// out, within what the machine can hold (colours 0 to 15, the cursor and the window on the
// screen).
void FillScreen(const std::uint8_t* data, std::size_t size, pc98::ScreenSnapshot& s);

} // namespace fuzz
