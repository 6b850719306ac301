#include "sampler_screen.h"

#include "pc98/text_cells.h"

#include <initializer_list>

namespace testing_terminal {
namespace {

class Writer {
public:
  explicit Writer(std::uint16_t* chars) : chars_(chars) {}

  void At(int row, int column) {
    row_ = row;
    column_ = column;
  }
  void Ank(std::initializer_list<int> codes) {
    for (int code : codes)
      chars_[row_ * pc98::TextColumns + column_++] = static_cast<std::uint16_t>(code);
  }
  void Ascii(const char* text) {
    for (; *text; ++text) Ank({static_cast<unsigned char>(*text)});
  }
  void Jis(std::initializer_list<int> codes) {
    for (int code : codes) {
      pc98::CellPair cells = pc98::JisCells(static_cast<std::uint16_t>(code));
      chars_[row_ * pc98::TextColumns + column_++] = cells.left;
      if (cells.width == 2) chars_[row_ * pc98::TextColumns + column_++] = cells.right;
    }
  }

private:
  std::uint16_t* chars_;
  int row_ = 0, column_ = 0;
};

// A frame four rows high and two boxes wide: the corners and tees of its top, dividing and
// bottom rows, its sides and its lines across; `jis` pieces or ANK ones, `cells` wide each.
struct Frame {
  int top[3], side, split[3], bottom[3], across;
};

void DrawFrame(Writer& w, int row, int column, const Frame& f, bool jis, int cells) {
  auto put = [&](int code) { jis ? w.Jis({code}) : w.Ank({code}); };
  const int* rows[] = {f.top, nullptr, f.split, f.bottom};
  for (int r = 0; r < 4; ++r) {
    w.At(row + r, column);
    if (!rows[r]) {
      put(f.side);
      w.Ascii(cells == 2 ? "ab" : "a");
      put(f.side);
      w.Ascii(cells == 2 ? "  " : " ");
      put(f.side);
      continue;
    }
    put(rows[r][0]);
    put(f.across);
    put(rows[r][1]);
    put(f.across);
    put(rows[r][2]);
  }
}

} // namespace

void SamplerScreen(std::uint16_t chars[pc98::TextCells]) {
  for (int i = 0; i < pc98::TextCells; ++i) chars[i] = ' ';
  Writer w(chars);
  w.At(0, 0);
  w.Ascii("SAMPLER ");
  w.Ank({0xB1, 0xB2, 0xB3, 0x5C, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7}); // ｱｲｳ¥ 円 to 秒
  // ① ② ○ → α Ω Я ※ × ±, then あ 日.
  w.At(1, 0);
  w.Jis({0x2D21, 0x2D22, 0x217B, 0x222A, 0x2641, 0x2638, 0x2741, 0x2228, 0x215F, 0x215E, 0x2422,
         0x467C});
  // One cell each: kana of NEC row 10, quotes and brackets of row 11, row 9's overline and yen.
  w.At(2, 0);
  w.Jis({0x2A66, 0x2A67, 0x2A76, 0x2A65, 0x2A60, 0x2A63, 0x2B22, 0x2B23, 0x2B74,
         0x2B75, 0x2B76, 0x2B77, 0x2B78, 0x2B79, 0x2B7A, 0x2B7B, 0x2B7C, 0x2B7D,
         0x2B70, 0x2B71, 0x2B72, 0x2B73, 0x2B7E, 0x297E, 0x295C});
  // The ANK pictures: arrows, suits and circles, blocks, lines, triangles, diagonals.
  w.At(3, 0);
  w.Ank({0x1C, 0x1D, 0x1E, 0x1F, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0x80, 0x81, 0x82,
         0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x94,
         0x97, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xEE, 0xEF, 0xF0});

  // Frames: NEC row 12 (full width), JIS row 8 (full width), NEC row 11 and ANK (half width).
  const Frame row12{
      {0x2C30, 0x2C50, 0x2C34}, 0x2C26, {0x2C40, 0x2C60, 0x2C48}, {0x2C38, 0x2C58, 0x2C3C}, 0x2C24};
  const Frame row8{
      {0x2823, 0x2828, 0x2824}, 0x2822, {0x2827, 0x282B, 0x2829}, {0x2826, 0x282A, 0x2825}, 0x2821};
  const Frame row11{
      {0x2B30, 0x2B50, 0x2B34}, 0x2B26, {0x2B40, 0x2B60, 0x2B48}, {0x2B38, 0x2B58, 0x2B3C}, 0x2B24};
  const Frame ank{{0x98, 0x91, 0x99}, 0x96, {0x93, 0x8F, 0x92}, {0x9A, 0x90, 0x9B}, 0x95};
  const Frame rounded{{0x9C, 0x91, 0x9D}, 0x96, {0x93, 0x8F, 0x92}, {0x9E, 0x90, 0x9F}, 0x95};
  const Frame heavy{
      {0x2C33, 0x2C57, 0x2C37}, 0x2C27, {0x2C47, 0x2C6F, 0x2C4F}, {0x2C3B, 0x2C5F, 0x2C3F}, 0x2C25};
  DrawFrame(w, 5, 0, row12, true, 2);
  DrawFrame(w, 5, 12, row8, true, 2);
  DrawFrame(w, 5, 24, row11, true, 1);
  DrawFrame(w, 5, 30, ank, false, 1);
  DrawFrame(w, 10, 0, heavy, true, 2);
  DrawFrame(w, 10, 12, rounded, false, 1);

  // Text over the picture.
  w.At(16, 44);
  w.Ascii("over");
  w.Jis({0x2D21, 0x2A66, 0x467C, 0x2C30, 0x2C24, 0x2C34});
}

int SamplerDot(int x, int y) {
  if (x < SamplerPictureColumn * 8) return 0;
  // Blocks four dots wide and eight high: every cell's halves differ across and down.
  return 2 + (x / 4 + y / 8) % 4;
}

} // namespace testing_terminal
