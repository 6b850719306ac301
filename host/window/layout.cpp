#include "host/window/layout.h"

#include "host/compose.h"

#include <algorithm>

namespace host {
namespace {

int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

} // namespace

Extent PictureShape(Aspect aspect) {
  return {ScreenWidth, aspect == Aspect::FourThree ? 480 : ScreenHeight};
}

int WindowScale(Extent desktop, Extent shape) {
  int scale = std::min(desktop.w / shape.w, desktop.h / shape.h);
  return std::max(scale, 2);
}

Rect FitPicture(Extent area, Extent shape) {
  if (area.w <= 0 || area.h <= 0) return {};
  Rect r;
  // Compare area.w / area.h with shape.w / shape.h without rounding.
  if (static_cast<long long>(area.w) * shape.h <= static_cast<long long>(area.h) * shape.w) {
    r.w = area.w;
    r.h = static_cast<int>(static_cast<long long>(area.w) * shape.h / shape.w);
  } else {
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
  return target.w > 0 && target.w % ScreenWidth == 0 && target.h % ScreenHeight == 0 &&
         target.w / ScreenWidth == target.h / ScreenHeight;
}

} // namespace host
