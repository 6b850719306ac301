// Host keys to PC-98 key codes: one table, by key position (the scancode), so the keys sit
// where they sit on the PC-98's keyboard. Keys the PC-98 does not have (F11, F12, Alt, the
// Windows keys...) map to nothing; the window uses some of them for itself.
#pragma once

#include "host/window/window_settings.h"

#include <SDL_scancode.h>
#include <cstdint>
#include <optional>

namespace host {

// The make code of a host key (the same code goes with KeyEdge::Break when it comes up).
std::optional<std::uint8_t> PcKeyCode(SDL_Scancode scancode, KeyMapKind kind);

} // namespace host
