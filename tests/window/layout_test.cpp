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

// The window with its title bar and frame fits the usable area; on a small laptop screen that
// is scale 1 rather than a window whose bottom is off the screen.
TEST(LayoutTest, WindowScaleIsTheLargestWholeFitWithItsBorders) {
  const host::Borders none{};
  const host::Borders frame{20, 1, 5, 1}; // a title bar and thin sides
  struct Case {
    Extent usable;
    host::Borders borders;
    Extent shape;
    int scale;
  } cases[] = {
      {{1280, 1024}, none, Square, 2},    {{1280, 1024}, frame, Square, 1},
      {{1366, 768}, frame, Square, 1},    {{1920, 1050}, frame, Square, 2},
      {{1920, 1200}, none, Square, 3},    {{1920, 1200}, frame, Square, 2},
      {{2560, 1440}, frame, Square, 3},   {{3840, 2160}, frame, Square, 5},
      {{1280, 800}, frame, FourThree, 1}, {{2560, 1440}, frame, FourThree, 2},
      {{2560, 1600}, none, FourThree, 3}, {{800, 600}, frame, Square, 1},
      {{0, 0}, none, Square, 1},          {{10, 10}, frame, Square, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::WindowScale(c.usable, c.borders, c.shape), c.scale)
        << c.usable.w << "x" << c.usable.h << " for " << c.shape.h << " lines, title bar "
        << c.borders.top;
  }
}

TEST(LayoutTest, WindowIsPlacedWhollyOnTheUsableArea) {
  const host::Borders frame{20, 1, 5, 1};
  struct Case {
    Rect usable;
    Extent size;
    Rect client;
  } cases[] = {
      // 642 x 425 with its frame, centred in 1366 x 768.
      {{0, 0, 1366, 768}, {640, 400}, {363, 191, 640, 400}},
      // 4:3 at 1280 x 800: the title bar starts inside the screen.
      {{0, 0, 1280, 800}, {640, 480}, {320, 167, 640, 480}},
      // A panel at the top, a second display to the right.
      {{1920, 32, 2560, 1408}, {1920, 1200}, {2240, 143, 1920, 1200}},
      // Larger than the area (a scale asked for): the frame's corner at the area's.
      {{0, 24, 1280, 776}, {1280, 800}, {1, 44, 1280, 800}},
  };
  for (const Case& c : cases) {
    Rect r = host::PlaceWindow(c.usable, frame, c.size);
    SCOPED_TRACE(std::to_string(c.usable.x) + "," + std::to_string(c.usable.y));
    EXPECT_EQ(r.x, c.client.x);
    EXPECT_EQ(r.y, c.client.y);
    EXPECT_EQ(r.w, c.client.w);
    EXPECT_EQ(r.h, c.client.h);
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
