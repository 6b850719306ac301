#include "host/box_drawing.h"

#include <algorithm>

namespace host {
namespace {

constexpr int CellHeight = 16;

// Arms of U+250C..U+254B: up, down, left, right; 0 none, 1 light, 2 heavy. U+2500..U+250B
// are straight and dashed lines, handled apart.
constexpr const char* Arms[] = {
    "0101", "0102", "0201", "0202", "0110", "0120", "0210", "0220", // 250C
    "1001", "1002", "2001", "2002", "1010", "1020", "2010", "2020", // 2514
    "1101", "1102", "2101", "1201", "2201", "2102", "1202", "2202", // 251C
    "1110", "1120", "2110", "1210", "2210", "2120", "1220", "2220", // 2524
    "0111", "0121", "0112", "0122", "0211", "0221", "0212", "0222", // 252C
    "1011", "1021", "1012", "1022", "2011", "2021", "2012", "2022", // 2534
    "1111", "1121", "1112", "1122", "2111", "1211", "2211", "2121", // 253C
    "2112", "1221", "1212", "2122", "1222", "2221", "2212", "2222", // 2544
};

class Cell {
public:
  Cell(BoxFace face, GlyphRows& rows)
      : face_(face), width_(face == BoxFace::Full ? 16 : 8), cx_(width_ / 2),
        cy_(face == BoxFace::Ank ? 8 : 7), rows_(rows) {}

  BoxFace Face() const { return face_; }
  int Width() const { return width_; }
  int CentreX() const { return cx_; }
  int CentreY() const { return cy_; }

  void Dot(int x, int y) {
    if (x >= 0 && x < width_ && y >= 0 && y < CellHeight)
      rows_[y] |= static_cast<std::uint16_t>(0x8000u >> x);
  }
  void Fill(int x0, int y0, int x1, int y1) { // inclusive
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Dot(x, y);
  }

  // A piece of up to four arms meeting at the centre; an arm reaching the centre from above
  // or the left runs through the thickness of the crossing line, so corners close.
  void ArmPiece(int up, int down, int left, int right) {
    int cx = cx_, cy = cy_;
    int across = std::max({left, right, 1}), along = std::max({up, down, 1});
    if (up) Fill(cx, 0, cx + up - 1, cy + across - 1);
    if (down) Fill(cx, cy, cx + down - 1, CellHeight - 1);
    if (left) Fill(0, cy, cx + along - 1, cy + left - 1);
    if (right) Fill(cx, cy, width_ - 1, cy + right - 1);
  }

  // A line across (horizontal) or down the cell; dashes: dots on for `on` of every 4, from
  // the first dot, or in row 12 from the second.
  void Line(bool horizontal, int weight, int on) {
    int length = horizontal ? width_ : CellHeight;
    int start = face_ == BoxFace::Full && on < 4 ? 1 : 0;
    for (int p = 0; p < length; ++p) {
      if ((p + 4 - start) % 4 >= on) continue;
      if (horizontal)
        Fill(p, cy_, p, cy_ + weight - 1);
      else
        Fill(cx_, p, cx_ + weight - 1, p);
    }
  }

  // Double horizontal lines over [x0, x1]: rows 4 and 10 in the ANK pieces.
  void Double(int x0, int x1) {
    Fill(x0, 4, x1, 4);
    Fill(x0, 10, x1, 10);
  }

  // A quarter circle of radius 3 joining the vertical arm (`down` or up) to the horizontal
  // one (`right` or left), as the ANK's rounded corners are drawn.
  void Arc(bool down, bool right) {
    auto dot = [&](int dx, int dy) {
      Dot(right ? cx_ + dx : cx_ - dx, down ? cy_ + dy : cy_ - dy);
    };
    for (int dy = 3; dy < CellHeight; ++dy) dot(0, dy);
    for (int dx = 3; dx < width_; ++dx) dot(dx, 0);
    dot(1, 1);
    dot(0, 2);
    dot(2, 0);
  }

  // True where the pixel centre lies on the given side of a diagonal of the cell.
  template <typename Inside> void Region(Inside inside) {
    for (int y = 0; y < CellHeight; ++y)
      for (int x = 0; x < width_; ++x) {
        double u = (x + 0.5) / width_, v = (y + 0.5) / CellHeight;
        if (inside(u, v)) Dot(x, y);
      }
  }

private:
  BoxFace face_;
  int width_, cx_, cy_;
  GlyphRows& rows_;
};

bool DrawLines(char32_t cp, Cell& c) {
  int cx = c.CentreX(), w = c.Width(), last = CellHeight - 1;
  if (cp >= 0x2500 && cp <= 0x250B) {
    static constexpr struct {
      bool horizontal;
      int weight, on;
    } lines[] = {{true, 1, 4}, {true, 2, 4}, {false, 1, 4}, {false, 2, 4},
                 {true, 1, 3}, {true, 2, 3}, {false, 1, 3}, {false, 2, 3},
                 {true, 1, 2}, {true, 2, 2}, {false, 1, 2}, {false, 2, 2}};
    const auto& l = lines[cp - 0x2500];
    c.Line(l.horizontal, l.weight, l.on);
    return true;
  }
  if (cp >= 0x250C && cp <= 0x254B) {
    const char* a = Arms[cp - 0x250C];
    c.ArmPiece(a[0] - '0', a[1] - '0', a[2] - '0', a[3] - '0');
    return true;
  }
  switch (cp) {
  case 0x2550: // ═
    c.Double(0, w - 1);
    return true;
  case 0x255E: // ╞
    c.Fill(cx, 0, cx, last);
    c.Double(cx, w - 1);
    return true;
  case 0x2561: // ╡
    c.Fill(cx, 0, cx, last);
    c.Double(0, cx);
    return true;
  case 0x256A: // ╪
    c.Fill(cx, 0, cx, last);
    c.Double(0, w - 1);
    return true;
  case 0x256D: // ╭
    c.Arc(true, true);
    return true;
  case 0x256E: // ╮
    c.Arc(true, false);
    return true;
  case 0x256F: // ╯
    c.Arc(false, false);
    return true;
  case 0x2570: // ╰
    c.Arc(false, true);
    return true;
  default:
    break;
  }
  if (cp >= 0x2571 && cp <= 0x2573) { // ╱ ╲ ╳
    for (int y = 0; y < CellHeight; ++y) {
      int x = y * w / CellHeight;
      if (cp != 0x2572) c.Dot(w - 1 - x, y);
      if (cp != 0x2571) c.Dot(x, y);
    }
    return true;
  }
  return false;
}

bool DrawBlocks(char32_t cp, Cell& c) {
  int w = c.Width(), last = CellHeight - 1;
  if (cp >= 0x2581 && cp <= 0x2588) { // ▁ .. █: the lower n eighths
    int n = static_cast<int>(cp - 0x2580);
    c.Fill(0, CellHeight - 2 * n, w - 1, last);
    return true;
  }
  if (cp >= 0x2589 && cp <= 0x258F) { // ▉ .. ▏: the left 7 .. 1 eighths
    int n = static_cast<int>(0x2590 - cp);
    c.Fill(0, 0, n * w / 8 - 1, last);
    return true;
  }
  switch (cp) {
  case 0x2594: // ▔
    c.Fill(0, 0, w - 1, 1);
    return true;
  case 0x2595: // ▕
    c.Fill(w - w / 8, 0, w - 1, last);
    return true;
  case 0x25E2: // ◢
    c.Region([](double u, double v) { return u + v >= 1; });
    return true;
  case 0x25E3: // ◣
    c.Region([](double u, double v) { return u <= v; });
    return true;
  case 0x25E4: // ◤
    c.Region([](double u, double v) { return u + v <= 1; });
    return true;
  case 0x25E5: // ◥
    c.Region([](double u, double v) { return u >= v; });
    return true;
  default:
    return false;
  }
}

} // namespace

bool DrawShape(char32_t cp, BoxFace face, GlyphRows& rows) {
  GlyphRows drawn{};
  Cell cell(face, drawn);
  if (!DrawLines(cp, cell) && !DrawBlocks(cp, cell)) return false;
  rows = drawn;
  return true;
}

bool BoxPieceArms(char32_t cp, int arms[4]) {
  if (cp < 0x250C || cp > 0x254B) return false;
  const char* a = Arms[cp - 0x250C];
  for (int i = 0; i < 4; ++i) arms[i] = a[i] - '0';
  return true;
}

} // namespace host
