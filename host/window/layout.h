// Where the picture goes in the window: its shape (640 x 400, or 640 x 480 stretched), the
// window's first size, and the picture's place in a window of any size.
#pragma once

#include "host/window/window_settings.h"

namespace host {

struct Extent {
  int w = 0, h = 0;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture's shape at scale 1: the screen's 640 x 400 dots, or 640 x 480 for 4:3.
Extent PictureShape(Aspect aspect);

// The largest whole scale at which `shape` fits into `desktop`, and at least 2.
int WindowScale(Extent desktop, Extent shape);

// The largest rectangle of the picture's shape within `area`, centred; the rest is border.
Rect FitPicture(Extent area, Extent shape);

// The whole factor by which the 640 x 400 screen is enlarged dot for dot before it is scaled
// smoothly into `target`: the smallest that covers the target in both directions, so that
// the smooth step only ever shrinks and the dots stay crisp. 1 when the target is no larger
// than the screen; at most MaxUpscale.
inline constexpr int MaxUpscale = 8;
int UpscaleFactor(Extent target);

// True when `target` is the screen enlarged by a whole factor, dot for dot.
bool IsWholeScale(Extent target);

} // namespace host
