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

// What the window manager draws around the window (title bar, frame), in the desktop's units.
struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The largest whole scale at which `shape`, with `borders` around it, fits into `usable` (the
// desktop less its panels); 1 when even that does not fit, so the window is never too small
// to read.
int WindowScale(Extent usable, Borders borders, Extent shape);

// Where a window of client size `size` goes: its frame centred in `usable`, and where the frame
// is larger, its top left corner at the area's, so the title bar stays reachable. The client
// area's rectangle.
Rect PlaceWindow(Rect usable, Borders borders, Extent size);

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
