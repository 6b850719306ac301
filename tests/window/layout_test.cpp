// The window's size and the picture's place in it.
#include "host/window/layout.h"

#include <gtest/gtest.h>

namespace {

using host::Aspect;
using host::Extent;
using host::Rect;

const Extent Square = host::PictureShape(Aspect::Square);
const Extent FourThree = host::PictureShape(Aspect::FourThree);

TEST(LayoutTest, Shapes) {
  EXPECT_EQ(Square.w, 640);
  EXPECT_EQ(Square.h, 400);
  EXPECT_EQ(FourThree.w, 640);
  EXPECT_EQ(FourThree.h, 480);
}

TEST(LayoutTest, WindowScaleIsTheLargestWholeFitAndAtLeastTwo) {
  struct Case {
    Extent desktop, shape;
    int scale;
  } cases[] = {
      {{1280, 1024}, Square, 2},    {{1920, 1080}, Square, 2}, {{1920, 1200}, Square, 3},
      {{3840, 2160}, Square, 5},    {{800, 600}, Square, 2},   {{1280, 1024}, FourThree, 2},
      {{2560, 1440}, FourThree, 3}, {{0, 0}, Square, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::WindowScale(c.desktop, c.shape), c.scale)
        << c.desktop.w << "x" << c.desktop.h << " for " << c.shape.h << " lines";
  }
}

TEST(LayoutTest, PictureKeepsItsShapeCentred) {
  struct Case {
    Extent area, shape;
    Rect fit;
  } cases[] = {
      {{1280, 800}, Square, {0, 0, 1280, 800}},    // the window's own size
      {{1920, 1080}, Square, {96, 0, 1728, 1080}}, // wider: borders left and right
      {{1280, 1024}, Square, {0, 112, 1280, 800}}, // taller: borders above and below
      {{1280, 960}, FourThree, {0, 0, 1280, 960}}, // 400 lines stretched to 480
      {{1920, 1080}, FourThree, {240, 0, 1440, 1080}},
      {{641, 401}, Square, {0, 0, 641, 400}}, // rounding never leaves the area
      {{0, 400}, Square, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Rect r = host::FitPicture(c.area, c.shape);
    SCOPED_TRACE(std::to_string(c.area.w) + "x" + std::to_string(c.area.h));
    EXPECT_EQ(r.x, c.fit.x);
    EXPECT_EQ(r.y, c.fit.y);
    EXPECT_EQ(r.w, c.fit.w);
    EXPECT_EQ(r.h, c.fit.h);
  }
}

// Before the smooth step the screen is enlarged dot for dot to cover the target, so that the
// smooth step only shrinks; a whole scale needs no smooth step at all.
TEST(LayoutTest, UpscaleCoversTheTarget) {
  struct Case {
    Extent target;
    int factor;
    bool whole;
  } cases[] = {
      {{640, 400}, 1, true},
      {{1280, 800}, 2, true},
      {{1280, 960}, 3, false},
      {{1728, 1080}, 3, false},
      {{320, 200}, 1, false},
      {{1280, 801}, 3, false},
      {{20000, 12500}, host::MaxUpscale, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target.w) + "x" + std::to_string(c.target.h));
    EXPECT_EQ(host::UpscaleFactor(c.target), c.factor);
    EXPECT_EQ(host::IsWholeScale(c.target), c.whole);
  }
}

} // namespace
