// Composition of the screen: pixels of single cells checked against the font and the drawn
// pieces, and one whole test screen against a stored picture.
//
// The stored pictures tests/host/golden/*.png are rewritten only on purpose: run the tests with
// PALISANDER_UPDATE_GOLDEN=1 after a deliberate change of the composition, look at the new
// pictures, and commit them.
#include "host/compose.h"
#include "host/font.h"
#include "host/pcf_font.h"
#include "image/png_file.h"
#include "pc98/text_cells.h"
#include "text/sjis.h"
#include "text/unicode.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb Black{0, 0, 0}, White{255, 255, 255}, Red{255, 0, 0};

class Compose : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    font_ = new host::Font;
    std::string error;
    if (!font_->Load(error)) {
      delete font_;
      font_ = nullptr;
      load_error_ = error;
    }
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(font_, nullptr) << load_error_;
    screen_ = std::make_unique<pc98::ScreenSnapshot>();
    screen_->graphics_on = true;
    screen_->cursor.visible = false;
  }

  void Put(int column, int row, std::uint16_t word, std::uint8_t attr) {
    screen_->chars[row * pc98::TextColumns + column] = word;
    screen_->attrs[row * pc98::TextColumns + column] = attr;
  }
  // A Shift-JIS string from (column, row), in one attribute.
  void Print(int column, int row, const char* sjis, std::uint8_t attr) {
    for (auto p = reinterpret_cast<const std::uint8_t*>(sjis); *p;) {
      pc98::CellPair c =
          text::IsSjisLead(p[0]) && p[1] ? pc98::SjisCells(p[0], p[1]) : pc98::AnkCell(p[0]);
      Put(column, row, c.left, attr);
      if (c.width == 2) Put(column + 1, row, c.right, attr);
      column += c.width;
      p += text::IsSjisLead(p[0]) && p[1] ? 2 : 1;
    }
  }
  void FillPlane(int plane) {
    for (auto& b : screen_->planes[plane]) b = 0xFF;
  }
  void Render(host::DisplayPhase phase = {}) {
    rgb_.assign(host::ScreenBytes, 0x55); // neither black nor any colour used here
    host::ComposeScreen(*screen_, *font_, phase, rgb_.data());
  }
  Rgb Pixel(int x, int y) const {
    const std::uint8_t* p = &rgb_[(y * host::ScreenWidth + x) * 3];
    return {p[0], p[1], p[2]};
  }
  static bool Dot(const host::CellDots& d, int x, int y) { return d[y] & (0x80 >> x); }

  // The rendered screen against tests/host/golden/NAME.png, which PALISANDER_UPDATE_GOLDEN=1
  // rewrites instead.
  void ExpectStoredPicture(const std::string& name) {
    const std::string golden =
        std::string(PALISANDER_SOURCE_DIR) + "/tests/host/golden/" + name + ".png";
    const char* update = std::getenv("PALISANDER_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
      std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
      std::string error;
      ASSERT_TRUE(
          image::WritePng(golden, host::ScreenWidth, host::ScreenHeight, rgb_.data(), &error))
          << error;
      GTEST_SKIP() << "rewrote " << golden;
    }
    image::RgbImage stored;
    std::string error;
    ASSERT_TRUE(image::ReadPng(golden, stored, &error))
        << error << " (PALISANDER_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(stored.width, host::ScreenWidth);
    ASSERT_EQ(stored.height, host::ScreenHeight);
    if (stored.pixels != rgb_) {
      int differ = 0;
      for (int i = 0; i < host::ScreenWidth * host::ScreenHeight; ++i)
        differ += std::memcmp(&stored.pixels[i * 3], &rgb_[i * 3], 3) != 0;
      std::string actual = (std::filesystem::temp_directory_path() /
                            (name + "_actual_" + std::to_string(getpid()) + ".png"))
                               .string();
      image::WritePng(actual, host::ScreenWidth, host::ScreenHeight, rgb_.data());
      FAIL() << differ << " pixels differ from " << golden << "; this run's picture is " << actual;
    }
  }

  static host::Font* font_;
  static std::string load_error_;
  std::unique_ptr<pc98::ScreenSnapshot> screen_;
  std::vector<std::uint8_t> rgb_;
};

host::Font* Compose::font_ = nullptr;
std::string Compose::load_error_;

TEST_F(Compose, WhiteAnkCellOverABluePlaneThroughThePalette) {
  FillPlane(0);                // colour 1 everywhere
  screen_->palette[1][0] = 7;  // green level 7: 7 x 17
  screen_->palette[1][2] = 15; // blue level 15
  const Rgb background{0, 119, 255};
  Put(0, 0, 'A', 0xE1);
  Render();
  const host::CellDots& glyph = font_->Cell('A');
  int dots = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      dots += Dot(glyph, x, y);
      ASSERT_EQ(Pixel(x, y), Dot(glyph, x, y) ? White : background) << x << "," << y;
    }
  EXPECT_GT(dots, 10); // the glyph is really there
  EXPECT_EQ(Pixel(639, 399), background);
}

// A lone set bit in one plane lights exactly its own dot, in the colour of that plane's bit,
// wherever it sits in the byte and on the screen; every channel has its own level per colour.
TEST_F(Compose, EachPlaneBitLightsOnlyItsOwnDot) {
  for (int i = 0; i < 16; ++i) {
    screen_->palette[i][0] = static_cast<std::uint8_t>(i);      // green
    screen_->palette[i][1] = static_cast<std::uint8_t>(15 - i); // red
    screen_->palette[i][2] = static_cast<std::uint8_t>(i ^ 5);  // blue
  }
  auto colour = [](int i) {
    return Rgb{static_cast<std::uint8_t>((15 - i) * 17), static_cast<std::uint8_t>(i * 17),
               static_cast<std::uint8_t>((i ^ 5) * 17)};
  };
  const struct { int x, y; } places[] = {{0, 0}, {7, 0}, {300, 123}, {632, 399}, {639, 399}};
  for (const auto& place : places)
    for (int plane = 0; plane < pc98::PlaneCount; ++plane)
      for (int dot = 0; dot < 8; ++dot) {
        SCOPED_TRACE(testing::Message() << "plane " << plane << ", dot " << dot
                                        << " of the byte at " << place.x << "," << place.y);
        for (auto& p : screen_->planes) std::memset(p, 0, sizeof p);
        int byte_x = place.x / 8 * 8;
        screen_->planes[plane][place.y * 80 + place.x / 8] = static_cast<std::uint8_t>(0x80 >> dot);
        Render();
        for (int x = byte_x; x < byte_x + 8; ++x)
          ASSERT_EQ(Pixel(x, place.y), colour(x == byte_x + dot ? 1 << plane : 0)) << "x " << x;
        if (place.y > 0) {
          ASSERT_EQ(Pixel(byte_x + dot, place.y - 1), colour(0));
        }
      }
}

TEST_F(Compose, GraphicsOffShowsBlackUnderTheText) {
  FillPlane(0);
  FillPlane(3);
  for (auto& level : screen_->palette) level[0] = level[1] = level[2] = 15;
  screen_->graphics_on = false;
  Put(0, 0, 'A', 0xE1);
  Render();
  const host::CellDots& glyph = font_->Cell('A');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Pixel(x, y), Dot(glyph, x, y) ? White : Black);
  EXPECT_EQ(Pixel(320, 200), Black);
}

// One cell 'A' at (0, 0) in the case's attribute over black graphics, a red blank cell after
// it; each case says which dots of the two cells are lit (white in the first, red in the
// second).
TEST_F(Compose, AttributesRenderAsTheDisplayShowsThem) {
  using Lit = std::function<bool(bool glyph_dot, int x, int y)>;
  auto none = [](bool, int, int) { return false; };
  struct Case {
    const char* name;
    std::uint8_t attr;
    bool blink_shown;
    Lit first, second;
  } cases[] = {
      {"plain", 0xE1, true, [](bool g, int, int) { return g; }, none},
      {"reverse", 0xE5, true, [](bool g, int, int) { return !g; }, none},
      {"secret", 0xE0, true, none, none},
      {"secret reversed is a solid block", 0xE4, true, [](bool, int, int) { return true; }, none},
      {"blink, visible phase", 0xE3, true, [](bool g, int, int) { return g; }, none},
      {"blink, hidden phase", 0xE3, false, none, none},
      {"blink reversed, hidden phase", 0xE7, false, [](bool, int, int) { return true; }, none},
      {"vertical line at dot 4", 0xF1, true, [](bool g, int x, int) { return g || x == 4; }, none},
      {"underline, 4 dots late", 0xE9, true,
       [](bool g, int x, int y) { return g || (y == 15 && x >= 4); },
       [](bool, int x, int y) { return y == 15 && x < 4; }},
  };
  const host::CellDots& glyph = font_->Cell('A');
  for (const Case& c : cases) {
    SetUp();
    Put(0, 0, 'A', c.attr);
    Put(1, 0, 0, 0x41);
    Render({c.blink_shown, false});
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(Pixel(x, y), c.first(Dot(glyph, x, y), x, y) ? White : Black)
            << c.name << " at " << x << "," << y;
        ASSERT_EQ(Pixel(8 + x, y), c.second(false, x, y) ? Red : Black)
            << c.name << " next cell at " << x << "," << y;
      }
  }
}

TEST_F(Compose, CursorInvertsItsRastersOnlyInItsShownPhase) {
  struct Case {
    int shape;
    bool shown;
    int first_raster; // 16: not drawn
  } cases[] = {{1, true, 0}, {2, true, 14}, {1, false, 16}};
  const host::CellDots& glyph = font_->Cell('A');
  for (const Case& c : cases) {
    SetUp();
    Put(2, 1, 'A', 0xE1);
    screen_->cursor = {2, 1, true, c.shape};
    Render({true, c.shown});
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        bool lit = Dot(glyph, x, y) != (y >= c.first_raster);
        ASSERT_EQ(Pixel(16 + x, 16 + y), lit ? White : Black)
            << "shape " << c.shape << " shown " << c.shown << " at " << x << "," << y;
      }
  }
}

TEST_F(Compose, FullWidthGlyphIsSplitOverItsTwoCells) {
  host::PcfFont full;
  std::string error;
  std::string path;
  for (const std::string& dir : host::Font::SearchDirectories())
    if (std::filesystem::exists(dir + "/shnmk16.pcf.gz")) {
      path = dir + "/shnmk16.pcf.gz";
      break;
    }
  ASSERT_TRUE(full.Load(path, error)) << error;
  const std::uint16_t jis = 0x467C; // 日
  host::GlyphRows expected{};
  ASSERT_TRUE(full.Glyph(jis, expected));
  pc98::CellPair cells = pc98::JisCells(jis);
  ASSERT_EQ(cells.width, 2);
  Put(4, 2, cells.left, 0xE1);
  Put(5, 2, cells.right, 0xE1);
  Put(10, 2, cells.right, 0xE1); // a right half on its own still draws the right half
  Render();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool dot = expected[y] & (0x8000 >> x);
      ASSERT_EQ(Pixel(32 + x, 32 + y), dot ? White : Black) << x << "," << y;
      if (x >= 8) {
        ASSERT_EQ(Pixel(80 + x - 8, 32 + y), dot ? White : Black) << x << "," << y;
      }
    }
}

// The pieces drawn by the host: NEC row 12 (16 dots wide), row 11 and the ANK graphics (8
// wide), where the character ROM has their lines: down column 8 of a full-width piece and
// column 4 of a half-width one, across row 7 in rows 11 and 12 but row 8 in the ANK pieces;
// heavy one dot more to the right and down; row 12's dashes one dot in; the ANK's double lines
// on rows 4 and 10 and its rounded corners arcs.
TEST_F(Compose, BoxDrawingPiecesSitWhereTheRomHasThem) {
  using Shape = std::function<bool(int x, int y)>;
  struct Case {
    const char* name;
    const char* sjis;
    int width;
    Shape lit;
  } cases[] = {
      {"row 12 light horizontal", "\x86\xa2", 16, [](int, int y) { return y == 7; }},
      {"row 12 light vertical", "\x86\xa4", 16, [](int x, int) { return x == 8; }},
      {"row 12 light cross", "\x86\xde", 16, [](int x, int y) { return x == 8 || y == 7; }},
      {"row 12 heavy down and right", "\x86\xb1", 16,
       [](int x, int y) {
         return (x >= 8 && (y == 7 || y == 8)) || (y >= 7 && (x == 8 || x == 9));
       }},
      {"row 12 light up, heavy left", "\x86\xbb", 16,
       [](int x, int y) { return (x == 8 && y <= 8) || (x <= 8 && (y == 7 || y == 8)); }},
      {"row 12 light triple dash", "\x86\xa6", 16,
       [](int x, int y) { return y == 7 && x % 4 != 0; }},
      {"row 12 light quadruple dash", "\x86\xaa", 16,
       [](int x, int y) { return y == 7 && (x % 4 == 1 || x % 4 == 2); }},
      {"row 12 light quadruple dash down", "\x86\xac", 16,
       [](int x, int y) { return x == 8 && (y % 4 == 1 || y % 4 == 2); }},
      {"row 11 light horizontal", "\x86\x43", 8, [](int, int y) { return y == 7; }},
      {"row 11 light vertical", "\x86\x45", 8, [](int x, int) { return x == 4; }},
      {"row 11 light down and right", "\x86\x4f", 8,
       [](int x, int y) { return (x == 4 && y >= 7) || (y == 7 && x >= 4); }},
      {"ANK light horizontal", "\x95", 8, [](int, int y) { return y == 8; }},
      {"ANK light vertical", "\x96", 8, [](int x, int) { return x == 4; }},
      {"ANK light down and right", "\x98", 8,
       [](int x, int y) { return (x == 4 && y >= 8) || (y == 8 && x >= 4); }},
      {"ANK double horizontal", "\xe0", 8, [](int, int y) { return y == 4 || y == 10; }},
      {"ANK vertical with double right", "\xe1", 8,
       [](int x, int y) { return x == 4 || ((y == 4 || y == 10) && x >= 4); }},
      {"ANK arc down and right", "\x9c", 8,
       [](int x, int y) {
         return (x == 4 && y >= 10) || (x == 5 && y == 9) || (y == 8 && x >= 6);
       }},
      {"ANK arc up and left", "\x9f", 8,
       [](int x, int y) { return (x == 4 && y <= 6) || (x == 3 && y == 7) || (y == 8 && x <= 2); }},
      {"ANK lower half block", "\x83", 8, [](int, int y) { return y >= 8; }},
  };
  for (const Case& c : cases) {
    SetUp();
    Print(0, 0, c.sjis, 0xE1);
    Render();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(Pixel(x, y), c.lit(x, y) ? White : Black) << c.name << " at " << x << "," << y;
  }
  // The pieces of JIS row 8 and those of NEC row 12 (the same characters) are the same dots,
  // so frames made of both join.
  for (std::uint16_t jis = 0x2821; jis <= 0x2840; ++jis) {
    char32_t cp = text::JisToUnicode(jis);
    ASSERT_TRUE(cp >= 0x2500 && cp <= 0x254B) << std::hex << jis;
    SetUp();
    pc98::CellPair font_piece = pc98::JisCells(jis);
    pc98::CellPair drawn_piece = pc98::JisCells(static_cast<std::uint16_t>(0x2C24 + (cp - 0x2500)));
    Put(0, 0, font_piece.left, 0xE1);
    Put(1, 0, font_piece.right, 0xE1);
    Put(0, 1, drawn_piece.left, 0xE1);
    Put(1, 1, drawn_piece.right, 0xE1);
    Render();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(Pixel(x, y), Pixel(x, 16 + y))
            << "U+" << std::hex << static_cast<unsigned>(cp) << std::dec << " at " << x << "," << y;
  }
}

// A screen with a palette fill, kana, kanji, NEC box drawing and text in every colour,
// compared with the stored picture.
TEST_F(Compose, TestScreenMatchesTheStoredPicture) {
  for (int i = 0; i < 16; ++i) {
    screen_->palette[i][0] = static_cast<std::uint8_t>(i & 4 ? 10 + (i >> 3) * 5 : i >> 3 ? 4 : 0);
    screen_->palette[i][1] = static_cast<std::uint8_t>(i & 2 ? 10 + (i >> 3) * 5 : i >> 3 ? 4 : 0);
    screen_->palette[i][2] = static_cast<std::uint8_t>(i & 1 ? 10 + (i >> 3) * 5 : i >> 3 ? 4 : 0);
  }
  screen_->palette[1][2] = 6; // a dark blue behind the text
  // The top half in colour 1 behind the text; below it sixteen bands of 40 dots, one per
  // colour, crossed by diagonal stripes of colour 15.
  for (int y = 0; y < 400; ++y)
    for (int xb = 0; xb < 80; ++xb) {
      int colour = y < 224 ? 1 : xb / 5;
      if (y >= 224 && (xb * 8 - y + 400) % 100 < 8) colour = 15;
      for (int p = 0; p < 4; ++p) screen_->planes[p][y * 80 + xb] = (colour >> p & 1) ? 0xFF : 0x00;
    }
  // A frame of NEC row 12 pieces around the text.
  std::string top = "\x86\xb1", middle = "\x86\xa5", bottom = "\x86\xb9";
  for (int i = 0; i < 30; ++i) top += "\x86\xa3", bottom += "\x86\xa3", middle += "  ";
  top += "\x86\xb5", middle += "\x86\xa5", bottom += "\x86\xbd";
  Print(4, 2, top.c_str(), 0xA1);
  for (int row = 3; row <= 9; ++row) Print(4, row, middle.c_str(), 0xA1);
  Print(4, 10, bottom.c_str(), 0xA1);
  Print(8, 4, "\x82\xd0\x82\xe7\x82\xaa\x82\xc8 \x83\x4a\x83\x5e\x83\x4a\x83\x69 \xb6\xc0\xb6\xc5",
        0xE1); // kana, both widths
  Print(8, 5, "\x8a\xbf\x8e\x9a\x82\xc6\x8b\x4c\x8d\x86 \x81\x9b\x81\x7e\x81\xa8\x81\xa6", 0xC1);
  Print(8, 6, "Reverse", 0xE5);
  Print(17, 6, "Under", 0xE9);
  Print(24, 6, "Line", 0xF1);
  Print(30, 6, "\x87\x40\x87\x41\x87\x54", 0xE1); // NEC row 13
  for (int c = 0; c < 8; ++c) Print(8 + c * 6, 8, "Colour", static_cast<std::uint8_t>(c << 5 | 1));
  Print(4, 12, "\x84\xa1\x84\x9f\x84\xa2", 0xE1); // the font's own pieces
  const std::uint8_t ank_pieces[] = {0x98, 0x95, 0x99, 0x20, 0x80, 0x83,
                                     0x87, 0x8C, 0x20, 0xE4, 0xE5};
  for (int i = 0; i < static_cast<int>(sizeof ank_pieces); ++i)
    Put(11 + i, 12, ank_pieces[i], 0xE1);
  Print(24, 12, "\x86\x4f\x86\x43\x86\x52", 0xE1); // NEC row 11, half width
  Render();

  ExpectStoredPicture("test_screen");
}

// Every box piece the host draws, in each face, on the graphics off: NEC row 12 and JIS row 8
// (full width), row 11 (half width), the ANK pieces and blocks; then where lines of the faces
// meet, with the machine's one-dot jog between ANK and the others.
TEST_F(Compose, BoxSamplerMatchesTheStoredPicture) {
  screen_->graphics_on = false;
  auto jis = [&](int column, int row, std::uint16_t code) {
    pc98::CellPair c = pc98::JisCells(code);
    Put(column, row, c.left, 0xE1);
    if (c.width == 2) Put(column + 1, row, c.right, 0xE1);
    return c.width;
  };
  for (int n = 0; n < 76; ++n) {
    jis(2 + (n % 38) * 2, 1 + n / 38, static_cast<std::uint16_t>(0x2C24 + n)); // row 12
    jis(2 + n, 4, static_cast<std::uint16_t>(0x2B24 + n));                     // row 11
  }
  for (int n = 0; n < 32; ++n) jis(2 + n * 2, 6, static_cast<std::uint16_t>(0x2821 + n)); // row 8
  int column = 2;
  for (int code = 0x80; code <= 0x9F; ++code)
    Put(column++, 8, static_cast<std::uint16_t>(code), 0xE1);
  for (int code : {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xEE, 0xEF, 0xF0})
    Put(column++, 8, static_cast<std::uint16_t>(code), 0xE1);
  // A row 12 line going on in row 11 and in ANK, and an ANK box beside a row 12 box.
  column = 2;
  for (int i = 0; i < 4; ++i) column += jis(column, 10, 0x2C24);
  for (int i = 0; i < 4; ++i) column += jis(column, 10, 0x2B24);
  for (int i = 0; i < 4; ++i) Put(column++, 10, 0x95, 0xE1);
  const std::uint16_t full[3][3] = {
      {0x2C30, 0x2C50, 0x2C34}, {0x2C26, 0x2C60, 0x2C26}, {0x2C38, 0x2C58, 0x2C3C}};
  const std::uint16_t ank[3][3] = {{0x98, 0x91, 0x99}, {0x96, 0x8F, 0x96}, {0x9A, 0x90, 0x9B}};
  const std::uint16_t rounded[3][3] = {{0x9C, 0x91, 0x9D}, {0x96, 0x8F, 0x96}, {0x9E, 0x90, 0x9F}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      jis(2 + c * 2, 12 + r, full[r][c]);
      Put(8 + c, 12 + r, ank[r][c], 0xE1);
      Put(12 + c, 12 + r, rounded[r][c], 0xE1);
    }
  Render();
  ExpectStoredPicture("box_sampler");
}

} // namespace
