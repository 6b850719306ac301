#include "tools/gt3/line_art.h"

#include <array>

namespace gt3 {
namespace {

// The eight neighbours clockwise from the one above.
constexpr int Dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int Dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

bool IsWhite(Rgb c) {
  return c.r == 255 && c.g == 255 && c.b == 255;
}

void Set(LineMask& m, int x, int y, bool v) {
  m.on[static_cast<std::size_t>(y) * m.width + x] = v;
}

std::array<bool, 8> Ring(const LineMask& m, int x, int y) {
  std::array<bool, 8> r{};
  for (int k = 0; k < 8; ++k) r[k] = m.At(x + Dx[k], y + Dy[k]);
  return r;
}

// One pass of the two-step thinning of Zhang and Suen: dots on the border of a stroke go,
// from one side in the first step and from the other in the second, unless the stroke would
// end or break there.
bool ThinPass(LineMask& m, int step) {
  std::vector<std::size_t> gone;
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      if (!m.At(x, y)) continue;
      std::array<bool, 8> r = Ring(m, x, y);
      int count = 0, rises = 0;
      for (int k = 0; k < 8; ++k) {
        count += r[k];
        rises += !r[k] && r[(k + 1) % 8];
      }
      if (count < 2 || count > 6 || rises != 1) continue;
      bool n = r[0], e = r[2], s = r[4], w = r[6];
      bool keep = step == 0 ? (n && e && s) || (e && s && w) : (n && e && w) || (n && s && w);
      if (!keep) gone.push_back(static_cast<std::size_t>(y) * m.width + x);
    }
  }
  for (std::size_t i : gone) m.on[i] = false;
  return !gone.empty();
}

// Whether the line dots around (x, y) hang together without it.
bool NeighboursConnected(const std::array<bool, 8>& r) {
  int first = -1;
  for (int k = 0; k < 8 && first < 0; ++k)
    if (r[k]) first = k;
  if (first < 0) return false;
  std::array<bool, 8> seen{};
  std::array<int, 8> stack{};
  int top = 0;
  stack[top++] = first;
  seen[first] = true;
  while (top > 0) {
    int k = stack[--top];
    for (int j = 0; j < 8; ++j) {
      if (!r[j] || seen[j]) continue;
      int dx = Dx[j] - Dx[k], dy = Dy[j] - Dy[k];
      if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) seen[j] = true, stack[top++] = j;
    }
  }
  for (int k = 0; k < 8; ++k)
    if (r[k] && !seen[k]) return false;
  return true;
}

// Two straight arms meeting at (x, y): a corner drawn so, as of a box, not a step.
bool IsDrawnRightAngle(const LineMask& m, int x, int y, const std::array<bool, 8>& r) {
  for (int k = 0; k < 8; k += 2)
    if (r[k] && !m.At(x + 2 * Dx[k], y + 2 * Dy[k])) return false;
  return true;
}

// Takes out the corner dot of each step: a dot with a line neighbour to one side and one
// above or below, whose neighbours still touch each other diagonally without it.
bool CleanCorners(LineMask& m) {
  bool changed = false;
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      if (!m.At(x, y)) continue;
      std::array<bool, 8> r = Ring(m, x, y);
      int count = 0;
      for (bool b : r) count += b;
      bool corner = (r[0] || r[4]) && (r[2] || r[6]);
      if (count < 2 || count > 3 || !corner || !NeighboursConnected(r)) continue;
      if (count == 2 && IsDrawnRightAngle(m, x, y, r)) continue;
      Set(m, x, y, false);
      changed = true;
    }
  }
  return changed;
}

} // namespace

LineMask ThinLines(const RgbImage& art) {
  LineMask m;
  m.width = art.width;
  m.height = art.height;
  m.on.resize(art.pixels.size());
  for (std::size_t i = 0; i < art.pixels.size(); ++i) m.on[i] = !IsWhite(art.pixels[i]);
  // Both passes run each round, whether or not the first changed anything.
  for (bool changed = true; changed;) {
    changed = ThinPass(m, 0);
    changed = ThinPass(m, 1) || changed;
  }
  while (CleanCorners(m)) {
  }
  return m;
}

void DrawLineArt(const RgbImage& art, RgbImage& picture) {
  LineMask m = ThinLines(art);
  for (std::size_t i = 0; i < m.on.size() && i < picture.pixels.size(); ++i)
    if (m.on[i]) picture.pixels[i] = art.pixels[i];
}

} // namespace gt3
