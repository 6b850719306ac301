// Line art thinned to clean one-dot lines: what a pixel artist would set by hand, whatever the
// width and the steps of the stroke a vector tool drew.
#include "support/temp_dir.h"
#include "tools/gt3/cli.h"
#include "tools/gt3/gt3_format.h"
#include "tools/gt3/line_art.h"
#include "tools/gt3/png_io.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr gt3::Rgb White{255, 255, 255}, Black{0, 0, 0};

gt3::RgbImage Blank(int width, int height, gt3::Rgb colour = White) {
  gt3::RgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height, colour);
  return image;
}

void Put(gt3::RgbImage& image, int x, int y, gt3::Rgb colour = Black) {
  // Shapes may reach past the edge: dots outside the image are dropped instead of landing in
  // another row.
  if (x >= 0 && y >= 0 && x < image.width && y < image.height)
    image.pixels[static_cast<std::size_t>(y) * image.width + x] = colour;
}

// Every pixel whose centre lies within `radius` of the segment: a stroke as a vector tool
// fills it without anti-aliasing.
void Stroke(gt3::RgbImage& image, double x0, double y0, double x1, double y1, double radius) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      double dx = x1 - x0, dy = y1 - y0;
      // t places the nearest point of the segment, 0 at the first end and 1 at the second; the
      // clamp rounds off the ends. The two ends must differ, or this divides zero by zero. With y
      // 10.5 and radius 1, rows 10 and 11 lie 0.5 away and are filled, while rows 9 and 12 lie 1.5
      // away and are not: a line two dots wide.
      double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      if (std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= radius) Put(image, x, y);
    }
  }
}

void Ring(gt3::RgbImage& image, double cx, double cy, double inner, double outer) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Both limits are inclusive: with radii 4 and 6 the row through the centre gets dots 4, 5
      // and 6 on each side, three wide.
      double d = std::hypot(x - cx, y - cy);
      if (d >= inner && d <= outer) Put(image, x, y);
    }
}

bool InkAt(const gt3::RgbImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width && y < image.height &&
         !(image.pixels[static_cast<std::size_t>(y) * image.width + x] == White);
}

int Neighbours(const gt3::LineMask& m, int x, int y) {
  int n = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && m.At(x + dx, y + dy);
  return n;
}

// Whether the line dots around (x, y) form one 8-connected group without it.
bool NeighboursTouchWithout(const gt3::LineMask& m, int x, int y) {
  std::vector<std::pair<int, int>> around;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((dx || dy) && m.At(x + dx, y + dy)) around.push_back({dx, dy});
  std::vector<bool> reached(around.size(), false);
  // The search starts from the first neighbour, so there has to be at least one; the caller asks
  // only after counting two or more.
  std::vector<std::size_t> stack = {0};
  reached[0] = true;
  while (!stack.empty()) {
    std::size_t k = stack.back();
    stack.pop_back();
    for (std::size_t j = 0; j < around.size(); ++j) {
      if (reached[j]) continue;
      // Offsets at most one apart on both axes touch, by a side or a corner. (1, 0) and (0, 1)
      // touch, so the dot between them is spare; (-1, 0) and (1, 0) are 2 apart, so the dot
      // between them holds the line together.
      if (std::abs(around[j].first - around[k].first) <= 1 &&
          std::abs(around[j].second - around[k].second) <= 1)
        reached[j] = true, stack.push_back(j);
    }
  }
  return std::find(reached.begin(), reached.end(), false) == reached.end();
}

// 8-connected groups of set pixels.
template <typename IsSet> int Components(int width, int height, IsSet is_set) {
  std::vector<int> label(static_cast<std::size_t>(width) * height, 0);
  int count = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!is_set(x, y) || label[y * width + x]) continue;
      ++count;
      std::vector<std::pair<int, int>> stack = {{x, y}};
      label[y * width + x] = count;
      while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            if (!is_set(nx, ny) || label[ny * width + nx]) continue;
            // Labelled when pushed and not when popped, so no pixel enters the stack twice.
            label[ny * width + nx] = count;
            stack.push_back({nx, ny});
          }
      }
    }
  }
  return count;
}

struct Drawing {
  const char* name;
  std::function<void(gt3::RgbImage&)> draw;
  bool closed = false;   // a closed line: every dot has exactly two neighbours
  bool junction = false; // lines meet: the dots where they cross may hold each other
};

// GoogleTest finds this through the type's namespace and prints the name of a failed case instead
// of the raw bytes of the struct.
void PrintTo(const Drawing& d, std::ostream* os) {
  *os << d.name;
}

const Drawing Drawings[] = {
    {"TwoDotsWideAcross", [](gt3::RgbImage& i) { Stroke(i, 4, 10.5, 50, 10.5, 1.0); }},
    {"ThreeDotsWideSteep", [](gt3::RgbImage& i) { Stroke(i, 10, 2, 22, 44, 1.5); }},
    {"TwoDotsWideShallow", [](gt3::RgbImage& i) { Stroke(i, 3, 8, 56, 26, 1.1); }},
    {"Diagonal", [](gt3::RgbImage& i) { Stroke(i, 4, 4, 40, 40, 1.2); }},
    {"Crossing",
     [](gt3::RgbImage& i) {
       Stroke(i, 4, 24, 56, 24, 1.0);
       Stroke(i, 30, 2, 20, 46, 1.2);
     },
     false, true},
    {"Ring", [](gt3::RgbImage& i) { Ring(i, 30, 24, 14, 16.2); }, true},
    {"TwoDotsWideAtFortyDegrees", [](gt3::RgbImage& i) { Stroke(i, 2, 40, 42, 6.4, 1.0); }},
    {"TwoDotsWideAtFiftyDegrees", [](gt3::RgbImage& i) { Stroke(i, 6, 44, 35, 9.4, 1.0); }},
    {"RingOffTheGrid", [](gt3::RgbImage& i) { Ring(i, 30.4, 24.7, 15, 17); }, true},
    {"SmallRing", [](gt3::RgbImage& i) { Ring(i, 30, 24, 4, 6); }, true},
};

class ThinnedLines : public ::testing::TestWithParam<Drawing> {};

TEST_P(ThinnedLines, AreOneDotWideCleanAndWhole) {
  gt3::RgbImage art = Blank(60, 48);
  GetParam().draw(art);
  gt3::LineMask m = gt3::ThinLines(art);
  int dots = 0;
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      if (!m.At(x, y)) continue;
      ++dots;
      EXPECT_TRUE(InkAt(art, x, y)) << "a dot off the stroke at " << x << "," << y;
      EXPECT_FALSE(m.At(x + 1, y) && m.At(x, y + 1) && m.At(x + 1, y + 1))
          << "a block of dots, not a line, at " << x << "," << y;
      // A dot whose neighbours touch each other without it doubles the line (a step drawn as
      // an L); on a clean line every dot but an end holds its neighbours together.
      if (!GetParam().junction && Neighbours(m, x, y) >= 2) {
        EXPECT_FALSE(NeighboursTouchWithout(m, x, y)) << "a doubled dot at " << x << "," << y;
      }
      if (GetParam().closed) {
        EXPECT_EQ(Neighbours(m, x, y), 2) << x << "," << y;
      }
    }
  }
  // A stroke shrunk to a stub could still be one clean group, which the comparison below would let
  // through.
  EXPECT_GT(dots, 6);
  // Each drawing is one connected shape, so the thinned line must be one group too; a gap in an
  // open line would make two. For a ring, one group in which every dot has two neighbours is a
  // single closed loop.
  EXPECT_EQ(Components(m.width, m.height, [&](int x, int y) { return m.At(x, y); }),
            Components(art.width, art.height, [&](int x, int y) { return InkAt(art, x, y); }));
}

// GoogleTest builds the test names from these, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Strokes, ThinnedLines, ::testing::ValuesIn(Drawings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineArt, ABoxKeepsItsCorners) {
  gt3::RgbImage art = Blank(40, 30);
  // The outline is one dot wide from the start. The corner (5, 5) has (6, 5) and (5, 6) beside it,
  // which touch diagonally, so by the doubled dot rule above it would look spare; thinning still
  // has to keep it.
  for (int x = 5; x <= 30; ++x) Put(art, x, 5), Put(art, x, 20);
  for (int y = 5; y <= 20; ++y) Put(art, 5, y), Put(art, 30, y);
  gt3::LineMask m = gt3::ThinLines(art);
  for (auto [x, y] : {std::pair{5, 5}, {30, 5}, {5, 20}, {30, 20}})
    EXPECT_TRUE(m.At(x, y)) << x << "," << y;
}

TEST(LineArt, EachDotTakesTheColourOfItsLine) {
  constexpr gt3::Rgb Magenta{255, 0, 255}, Peach{255, 204, 187};
  gt3::RgbImage art = Blank(40, 20);
  // Rows 4, 5 and 6 all lie within radius 1, so this line is three dots thick and about 35 long:
  // thinned, it stays between 30 and 40, while two rows would give about 70. The magenta row is
  // one dot wide already and must keep all its 35 dots.
  Stroke(art, 2, 5, 36, 5, 1.0);
  for (int x = 2; x <= 36; ++x) Put(art, x, 14, Magenta);
  gt3::RgbImage picture = Blank(40, 20, Peach);
  gt3::DrawLineArt(art, picture);
  int black = 0, magenta = 0;
  for (const gt3::Rgb& p : picture.pixels) {
    black += p == Black;
    magenta += p == Magenta;
    EXPECT_TRUE(p == Black || p == Magenta || p == Peach);
  }
  EXPECT_GT(black, 30);
  EXPECT_LT(black, 40); // one dot wide, not two
  EXPECT_EQ(magenta, 35);
}

struct ToolRun {
  int status;
  std::string err;
};

ToolRun Tool(std::vector<std::string> args) {
  // The views point into args, which lives until this function returns.
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  // A braced list is evaluated left to right, so the tool has run before its error text is read.
  return {gt3::RunPictureTool(views, out, err), err.str()};
}

TEST(LineArt, ThePictureToolDrawsItOverThePicture) {
  testing_support::TempDir dir;
  gt3::RgbImage picture = Blank(gt3::GameWidth, gt3::GameHeight, gt3::Rgb{0, 0, 0x77});
  gt3::RgbImage art = Blank(gt3::GameWidth, gt3::GameHeight);
  Stroke(art, 20, 100, 200, 300, 1.3);
  ASSERT_EQ(gt3::SavePng(dir.File("picture.png"), picture), "");
  ASSERT_EQ(gt3::SavePng(dir.File("ink.png"), art), "");
  ToolRun r = Tool({"--ink", dir.File("ink.png"), dir.File("picture.png"), dir.File("out.gt3")});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(Tool({dir.File("out.gt3"), dir.File("out.png")}).status, 0);
  gt3::RgbImage back;
  ASSERT_EQ(gt3::LoadPng(dir.File("out.png"), back), "");
  // The expected dots come from ThinLines itself, so this checks the tool's drawing and the trip
  // through the file, not the thinning. The mask and the picture have the same size, so one index
  // serves both.
  gt3::LineMask m = gt3::ThinLines(art);
  for (std::size_t i = 0; i < back.pixels.size(); ++i)
    EXPECT_TRUE(back.pixels[i] == (m.on[i] ? Black : gt3::Rgb{0, 0, 0x77})) << i;

  ASSERT_EQ(gt3::SavePng(dir.File("small.png"), Blank(8, 8)), "");
  r = Tool({"--ink", dir.File("small.png"), dir.File("picture.png"), dir.File("bad.gt3")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the line art is 8 x 8 pixels; it must be the picture's 272 x 400"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("bad.gt3")));
}

} // namespace
