// The frame the composition benchmarks compose: a busy picture in all four planes under a
// screenful of text (ANK and full-width, every attribute) and a cursor, as a host composes it
// for every changed frame.
#pragma once

#include "pc98/machine.h"

namespace bench {

// Every plane byte different from its neighbours, so no dot pattern repeats for long.
void BusyPlanes(pc98::ScreenSnapshot& screen);

// BusyPlanes, a palette of distinct levels, text in every colour and attribute, the cursor on.
void BusyFrame(pc98::ScreenSnapshot& screen);

} // namespace bench
