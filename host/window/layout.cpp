/*
 * Integer geometry without state: a scale and a place for the window, then the picture's rectangle
 * inside it, whose size decides how the screen is enlarged.
 */
#include "host/window/layout.h"

#include "host/compose.h"

#include <algorithm>

namespace host {
namespace {

int CeilDiv(int a, int b) {
  // Rounds up for positive values: 800 over 640 becomes 1439 / 640, which is 2.
  return (a + b - 1) / b;
}

} // namespace

Extent PictureShape(Aspect aspect) {
  return {ScreenWidth, aspect == Aspect::FourThree ? 480 : ScreenHeight};
}

int WindowScale(Extent usable, Borders borders, Extent shape) {
  int w = usable.w - borders.left - borders.right;
  int h = usable.h - borders.top - borders.bottom;
  if (w <= 0 || h <= 0) return 1;
  return std::max(std::min(w / shape.w, h / shape.h), 1);
}

Rect PlaceWindow(Rect usable, Borders borders, Extent size) {
  int frame_w = size.w + borders.left + borders.right;
  int frame_h = size.h + borders.top + borders.bottom;
  int x = usable.x + std::max((usable.w - frame_w) / 2, 0);
  int y = usable.y + std::max((usable.h - frame_h) / 2, 0);
  return {x + borders.left, y + borders.top, size.w, size.h};
}

Rect FitPicture(Extent area, Extent shape) {
  if (area.w <= 0 || area.h <= 0) return {};
  Rect r;
  // Compare area.w / area.h with shape.w / shape.h without rounding.
  if (static_cast<long long>(area.w) * shape.h <= static_cast<long long>(area.h) * shape.w) {
    r.w = area.w;
    r.h = static_cast<int>(static_cast<long long>(area.w) * shape.h / shape.w);
  } else {
    // The area is wider than the shape, so height decides: 1000 x 500 with shape 640 x 400 gives
    // 800 x 500 at x 100, y 0.
    r.h = area.h;
    r.w = static_cast<int>(static_cast<long long>(area.h) * shape.w / shape.h);
  }
  r.x = (area.w - r.w) / 2;
  r.y = (area.h - r.h) / 2;
  return r;
}

int UpscaleFactor(Extent target) {
  int k = std::max(CeilDiv(target.w, ScreenWidth), CeilDiv(target.h, ScreenHeight));
  return std::clamp(k, 1, MaxUpscale);
}

bool IsWholeScale(Extent target) {
  // The two factors must also agree: 3200 x 2400 divides evenly but gives 5 across and 6 down.
  return target.w > 0 && target.w % ScreenWidth == 0 && target.h % ScreenHeight == 0 &&
         target.w / ScreenWidth == target.h / ScreenHeight;
}

} // namespace host
