/*
 * Draws small PC-98 screens by hand, turns them into terminal frames and compares the resulting
 * cells. The fixture starts each test from a blue picture under white spaces with the cursor
 * hidden; tests then change dots, text, attributes or cursor, call Build and read single cells
 * through At. Two tests keep one builder over many changes and demand the same cells as a builder
 * made for that step alone. The last test needs no screen and checks the comparison of cells that
 * the others rely on.
 */
#include "host/terminal/cell_frame.h"
#include "pc98/text_cells.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace host::terminal {
namespace {

// The top three bits of an attribute are the colour, as green, red, blue, and the lowest bit makes
// the text visible: 41h is 010 00001b, red and visible. The flags below are or-ed in between, so
// white and reversed is E5h.
constexpr std::uint8_t White = 0xE1, Red = 0x41;
constexpr std::uint8_t WhiteSecret = 0xE0; // the visible bit clear
constexpr std::uint8_t Reverse = 0x04, Underline = 0x08, Blink = 0x02;

// Palette entries of the fixture, as green, red, blue levels.
constexpr int Blue = 1, Yellow = 2, Black = 0;

// Expected colours are made for 24-bit depth, the depth the fixture's Build uses; a palette
// builder's cells hold other values and would not match.
TermColour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return MakeTermColour(r, g, b, ColourDepth::TrueColour);
}
const TermColour BlueRgb = Rgb(0, 0, 255), YellowRgb = Rgb(255, 255, 0),
                 WhiteRgb = Rgb(255, 255, 255), RedRgb = Rgb(255, 0, 0), BlackRgb = Rgb(0, 0, 0);

class CellFrameTest : public testing::Test {
protected:
  CellFrameTest()
      : screen_(std::make_unique<pc98::ScreenSnapshot>()), frame_(std::make_unique<TermFrame>()) {
    screen_->graphics_on = true;
    SetPalette(Blue, 0, 0, 15);
    SetPalette(Yellow, 15, 15, 0);
    // A visible cursor would change the cell under it, so tests that want one turn it on
    // themselves.
    screen_->cursor.visible = false;
    for (int i = 0; i < pc98::TextCells; ++i) {
      screen_->chars[i] = ' ';
      screen_->attrs[i] = White;
    }
    Fill(0, 0, 640, 400, Blue);
  }

  // Levels run from 0 to 15 and come in the order green, red, blue, unlike Rgb, which takes red
  // first.
  void SetPalette(int index, int g, int r, int b) {
    screen_->palette[index][0] = static_cast<std::uint8_t>(g);
    screen_->palette[index][1] = static_cast<std::uint8_t>(r);
    screen_->palette[index][2] = static_cast<std::uint8_t>(b);
  }

  // A dot's colour is spread over the planes, bit p of it in plane p, 80 bytes a line with the
  // leftmost dot in the top bit. The dot at x = 10 is bit 20h of byte 1; yellow, 2, sets it in
  // plane 1 and clears it in the others. Nothing is clipped, so the rectangle must lie within 640
  // by 400.
  void Fill(int x0, int y0, int w, int h, int colour) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        for (int p = 0; p < pc98::PlaneCount; ++p) {
          std::uint8_t& byte = screen_->planes[p][y * 80 + x / 8];
          std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
          byte = static_cast<std::uint8_t>((colour >> p & 1) ? byte | bit : byte & ~bit);
        }
  }

  void Put(int row, int column, std::uint16_t word, std::uint8_t attr) {
    screen_->chars[row * 80 + column] = word;
    screen_->attrs[row * 80 + column] = attr;
  }
  // Both halves get the same attribute, and the character must not start in column 79, or its
  // right half lands on the next row. A code that takes one cell fails the assertion; such codes
  // go through Put.
  void PutSjis(int row, int column, std::uint8_t lead, std::uint8_t trail, std::uint8_t attr) {
    pc98::CellPair cells = pc98::SjisCells(lead, trail);
    ASSERT_EQ(cells.width, 2);
    Put(row, column, cells.left, attr);
    Put(row, column + 1, cells.right, attr);
  }

  // Each call makes a new builder, so no row is kept from an earlier one. The result goes into the
  // shared frame, and At reads whatever the last Build left there.
  const TermFrame& Build(DisplayPhase phase = {}, int ambiguous = 1) {
    FrameBuilder builder(ColourDepth::TrueColour);
    builder.SetAmbiguousWidth(ambiguous);
    builder.Build(*screen_, phase, *frame_);
    return *frame_;
  }
  const TermCell& At(int row, int column) const { return frame_->cells[row][column]; }

  std::unique_ptr<pc98::ScreenSnapshot> screen_;
  std::unique_ptr<TermFrame> frame_;
};

TEST_F(CellFrameTest, AnEmptyCellShowsTheGraphicsTwoDotsHigh) {
  Fill(0, 8, 8, 8, Yellow);  // cell (0, 0): blue above, yellow below
  Fill(8, 0, 8, 16, Yellow); // cell (0, 1): all yellow
  // Each half of the cell is averaged: four of eight dots across are blue, so blue is 255 / 2,
  // rounded up to 128. Both halves then agree, and a space with that background is enough.
  Fill(16, 0, 4, 16, Black); // cell (0, 2): half its dots black, half blue
  Build();
  EXPECT_EQ(At(0, 0), (TermCell{U'▀', 1, false, BlueRgb, YellowRgb}));
  EXPECT_EQ(At(0, 1), (TermCell{U' ', 1, false, 0, YellowRgb}));
  EXPECT_EQ(At(0, 2), (TermCell{U' ', 1, false, 0, Rgb(0, 0, 128)}));
}

// The planes still hold the blue fill, so black can come only from the switch being off.
TEST_F(CellFrameTest, GraphicsOffShowBlack) {
  screen_->graphics_on = false;
  Build();
  EXPECT_EQ(At(3, 3), (TermCell{U' ', 1, false, 0, BlackRgb}));
}

// The graphics turned off and on again, over rows that show black and rows that do not: a
// builder that keeps its rows gives the cells a fresh one gives.
TEST_F(CellFrameTest, GraphicsTurnedOffAndOnOverBlackRows) {
  // Text over the picture matters here: A has the graphics as its background, while the reversed B
  // shows them in its glyph.
  Fill(0, 0, 640, 400, Black);
  Put(3, 5, 'A', White);
  Put(10, 7, 'B', White | Reverse);
  struct Step {
    const char* what;
    bool on;
    int band_row = -1; // a row of cells filled with `band_colour`
    int band_colour = Black;
    int black_level = 0; // palette entry 0's levels
  };
  // The order counts, since each step starts from the rows and the picture the steps before it
  // left behind.
  const Step steps[] = {
      {"a blue band on row 3", true, 3, Blue},
      {"off", false},
      {"on again", true},
      {"row 3 black again", true, 3, Black},
      {"a blue band on row 10", true, 10, Blue},
      {"off again", false},
      {"on with black grey", true, -1, Black, 7},
      {"off over grey", false},
      {"on with black black", true},
      {"a yellow band on row 24", true, 24, Yellow},
  };
  FrameBuilder kept(ColourDepth::TrueColour);
  auto fresh_frame = std::make_unique<TermFrame>();
  for (const Step& step : steps) {
    screen_->graphics_on = step.on;
    if (step.band_row >= 0) Fill(0, step.band_row * 16, 640, 16, step.band_colour);
    // Entry 0 is set at every step, so the grey lasts only for the step that asks for it.
    SetPalette(Black, step.black_level, step.black_level, step.black_level);
    kept.Build(*screen_, {}, *frame_);
    FrameBuilder fresh(ColourDepth::TrueColour);
    fresh.Build(*screen_, {}, *fresh_frame);
    for (int row = 0; row < pc98::TextRows; ++row)
      for (int column = 0; column < pc98::TextColumns; ++column)
        ASSERT_EQ(At(row, column), fresh_frame->cells[row][column])
            << step.what << ", row " << row << ", column " << column;
  }
}

TEST_F(CellFrameTest, AttributesAsThePc98ShowsThem) {
  struct Case {
    const char* what;
    std::uint16_t word;
    std::uint8_t attr;
    DisplayPhase phase;
    TermCell expected;
  };
  // The first field is the blinking text, the second the cursor; both phases leave the cursor out.
  const DisplayPhase shown{true, false}, hidden{false, false};
  // The foreground is 0 where nothing is drawn in it. The underlined space keeps white, because
  // its line is drawn in the text colour.
  const Case cases[] = {
      {"colour over the graphics", 'A', White, shown, {U'A', 1, false, WhiteRgb, BlueRgb}},
      {"red", 'A', Red, shown, {U'A', 1, false, RedRgb, BlueRgb}},
      {"reverse: the glyph shows the graphics",
       'A',
       White | Reverse,
       shown,
       {U'A', 1, false, BlueRgb, WhiteRgb}},
      {"reversed space: a block of colour",
       ' ',
       White | Reverse,
       shown,
       {U' ', 1, false, 0, WhiteRgb}},
      {"secret: only the graphics", 'A', WhiteSecret, shown, {U' ', 1, false, 0, BlueRgb}},
      {"secret and reverse: a block",
       'A',
       WhiteSecret | Reverse,
       shown,
       {U' ', 1, false, 0, WhiteRgb}},
      {"underline", 'A', White | Underline, shown, {U'A', 1, true, WhiteRgb, BlueRgb}},
      {"underlined space", ' ', White | Underline, shown, {U' ', 1, true, WhiteRgb, BlueRgb}},
      {"blinking, shown phase", 'A', White | Blink, shown, {U'A', 1, false, WhiteRgb, BlueRgb}},
      {"blinking, hidden phase", 'A', White | Blink, hidden, {U' ', 1, false, 0, BlueRgb}},
  };
  for (const Case& c : cases) {
    Put(5, 10, c.word, c.attr);
    Build(c.phase);
    EXPECT_EQ(At(5, 10), c.expected) << c.what;
    // No other cell blinks, so the flag depends on this one alone. It must be set in the hidden
    // phase too, or the text would not be brought back at the next turn.
    EXPECT_EQ(frame_->follows_blink, (c.attr & Blink) != 0) << c.what;
  }
}

TEST_F(CellFrameTest, TheCursorReversesItsCellWhileShown) {
  Put(2, 4, 'x', White);
  // The column comes first: column 4, row 2, visible, shape 1.
  screen_->cursor = {4, 2, true, 1};
  Build({true, true});
  EXPECT_TRUE(frame_->follows_cursor);
  EXPECT_EQ(At(2, 4), (TermCell{U'x', 1, false, BlueRgb, WhiteRgb}));
  // Same cursor, other half of its blink: the cell must return to its plain colours.
  Build({true, false});
  EXPECT_EQ(At(2, 4), (TermCell{U'x', 1, false, WhiteRgb, BlueRgb}));

  screen_->cursor.shape = 2; // underline cursor
  Build({true, true});
  EXPECT_EQ(At(2, 4), (TermCell{U'x', 1, true, WhiteRgb, BlueRgb}));

  // The phase still says shown, but a cursor that is off neither marks its cell nor makes the
  // frame follow the cursor's blink.
  screen_->cursor.visible = false;
  Build({true, true});
  EXPECT_FALSE(frame_->follows_cursor);
  EXPECT_EQ(At(2, 4), (TermCell{U'x', 1, false, WhiteRgb, BlueRgb}));
}

TEST_F(CellFrameTest, TheCursorOnAWideCharacterCoversBothHalves) {
  PutSjis(0, 0, 0x93, 0xFA, White); // 日
  screen_->cursor = {0, 0, true, 1};
  Build({true, true});
  EXPECT_EQ(At(0, 0), (TermCell{U'日', 2, false, BlueRgb, WhiteRgb}));
  EXPECT_EQ(At(0, 1).width, 0);
}

TEST_F(CellFrameTest, WideCharacters) {
  PutSjis(1, 0, 0x93, 0xFA, White); // 日: wide in every terminal
  PutSjis(1, 2, 0x83, 0xBF, White); // α: one column or two, by terminal
  PutSjis(1, 4, 0x81, 0x40, White); // the full-width space shows the graphics
  Build();
  EXPECT_EQ(At(1, 0), (TermCell{U'日', 2, false, WhiteRgb, BlueRgb}));
  // The covered cell holds no character and no width, yet carries the colours of the character
  // over it.
  EXPECT_EQ(At(1, 1), (TermCell{0, 0, false, WhiteRgb, BlueRgb}));
  EXPECT_EQ(At(1, 2), (TermCell{U'α', 1, false, WhiteRgb, BlueRgb}));
  // In one column α leaves its second cell free, which then shows the graphics like an empty one.
  EXPECT_EQ(At(1, 3), (TermCell{U' ', 1, false, 0, BlueRgb}));
  EXPECT_EQ(At(1, 4), (TermCell{U' ', 1, false, 0, BlueRgb}));
  EXPECT_EQ(At(1, 5), (TermCell{U' ', 1, false, 0, BlueRgb}));
}

TEST_F(CellFrameTest, TheGamesFrameLinesUp) {
  // DrawFrame(1, 1, 8, 3): the NEC row's light pieces, two columns each.
  PutSjis(0, 0, 0x86, 0xAE, White); // ┌
  PutSjis(0, 2, 0x86, 0xA2, White); // ─
  PutSjis(0, 4, 0x86, 0xA2, White);
  PutSjis(0, 6, 0x86, 0xB2, White); // ┐
  PutSjis(1, 0, 0x86, 0xA4, White); // │
  PutSjis(1, 6, 0x86, 0xA4, White);
  PutSjis(2, 0, 0x86, 0xB6, White); // └
  PutSjis(2, 2, 0x86, 0xA2, White);
  PutSjis(2, 4, 0x86, 0xA2, White);
  PutSjis(2, 6, 0x86, 0xBA, White); // ┘
  Build();
  // Each piece becomes two columns: the left corner brings a line after it, the right corner and
  // the upright a blank. So 2 + 2 + 2 + 2 columns hold a corner, five lines, a corner and one
  // space, with no gap in the line.
  const char32_t* expected[3] = {U"┌─────┐ ", U"│     │ ", U"└─────┘ "};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 8; ++column) {
      EXPECT_EQ(At(row, column).cp, expected[row][column]) << row << "," << column;
      EXPECT_EQ(At(row, column).width, 1) << row << "," << column;
    }
}

TEST_F(CellFrameTest, WhereAmbiguousCharactersAreWideTheyGoAloneAndThePictureInHalvesAcross) {
  Fill(4, 0, 4, 16, Yellow);        // cell (0, 0): blue on the left, yellow on the right
  PutSjis(1, 0, 0x83, 0xBF, White); // α
  PutSjis(1, 2, 0x86, 0xAE, White); // ┌ of the NEC row
  PutSjis(1, 4, 0x87, 0x40, White); // ①
  Put(1, 6, 0x95, White);           // ANK ─
  Build({}, 2);
  // The halves lie side by side here: the foreground is the right half, yellow, and the background
  // the left one, blue.
  EXPECT_EQ(At(0, 0), (TermCell{U'▐', 1, false, YellowRgb, BlueRgb}));
  for (int column : {0, 2, 4}) {
    EXPECT_EQ(At(1, column).width, 2) << column;
    EXPECT_EQ(At(1, column + 1).width, 0) << column;
  }
  EXPECT_EQ(At(1, 0).cp, U'α');
  EXPECT_EQ(At(1, 2).cp, U'┌');
  EXPECT_EQ(At(1, 4).cp, U'①');
  // An ANK character has only one cell on the PC-98, so a form two columns wide would push the
  // rest of the row along; a plain hyphen takes its place.
  EXPECT_EQ(At(1, 6), (TermCell{U'-', 1, false, WhiteRgb, BlueRgb}));
}

TEST_F(CellFrameTest, OneCellKanaAndBracketsTakeOneColumnInEveryTerminal) {
  // This code takes a single cell, so only the left word is written; the terminal gets half-width
  // ｶ with a combining voiced mark in the same column.
  Put(0, 0, pc98::SjisCells(0x85, 0xE4).left, White); // ガ, one cell on the PC-98
  Put(0, 1, 0xF2, White);                             // ANK 年
  for (int ambiguous : {1, 2}) {
    Build({}, ambiguous);
    EXPECT_EQ(At(0, 0), (TermCell{U'ｶ', 1, false, WhiteRgb, BlueRgb, U'\u3099'})) << ambiguous;
    EXPECT_EQ(At(0, 1), (TermCell{U'Y', 1, false, WhiteRgb, BlueRgb})) << ambiguous;
  }
}

TEST_F(CellFrameTest, ABlockStandInShowsTheTextColourWhereTheBlockIs) {
  Put(0, 0, 0x87, White); // ANK █
  Build({}, 2);
  // A space with the text colour as its background looks the same as a full block and takes one
  // column whatever the terminal's widths.
  EXPECT_EQ(At(0, 0), (TermCell{U' ', 1, false, 0, WhiteRgb}));
  Build({}, 1);
  EXPECT_EQ(At(0, 0), (TermCell{U'█', 1, false, WhiteRgb, BlueRgb}));
}

// A builder keeps the rows it built and builds again only those whose screen, graphics, blink
// phase or cursor changed: whatever happens between frames, it must give the frame a builder
// made anew gives.
TEST_F(CellFrameTest, ABuilderKeepingItsRowsGivesTheFrameAFreshOneGives) {
  // The seed is fixed, so a failure comes back on the next run, and the step number in the message
  // finds it.
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const pc98::CellPair sun = pc98::SjisCells(0x93, 0xFA); // 日
  const std::uint16_t narrow[] = {' ', 'A', 0x87, 0x2509, 0x7C26};
  // The calls pick(7), pick(5) and pick(3) below are the lengths of this table, of `narrow` and of
  // `modes`; they must change together.
  const std::uint8_t attrs[] = {White,
                                Red,
                                WhiteSecret,
                                White | Blink,
                                White | Reverse,
                                White | Underline,
                                Red | Blink | Reverse};
  const GraphicsMode modes[] = {GraphicsMode::Blocks, GraphicsMode::Kitty, GraphicsMode::Sixel};
  for (int depth = 0; depth < 2; ++depth) {
    ColourDepth d = depth ? ColourDepth::Palette256 : ColourDepth::TrueColour;
    // This builder lives through all 300 steps of its depth. The screen is not reset in between,
    // so the second depth starts from the picture and text the first one ended with.
    FrameBuilder kept(d);
    auto fresh_frame = std::make_unique<TermFrame>();
    DisplayPhase phase{true, true};
    // Width and mode must start at a new builder's own defaults, because `kept` is told of them
    // only when a step changes them.
    int ambiguous = 1;
    GraphicsMode mode = GraphicsMode::Blocks;
    // True at first, so that the first step is a Build; Rephase has no graphics to read before
    // one.
    bool graphics_changed = true;
    std::vector<std::uint8_t> last_picture;
    std::uint64_t last_version = 0;
    for (int step = 0; step < 300; ++step) {
      switch (pick(9)) {
      case 0: // some text
        // Counts down through zero, so one to six characters are written. Columns stop at 78 to
        // leave room for a right half. Writes may cut an earlier wide character in two, and both
        // builders must treat the leftover half alike.
        for (int k = pick(6); k >= 0; --k) {
          int row = pick(pc98::TextRows), column = pick(pc98::TextColumns - 1);
          std::uint8_t attr = attrs[pick(7)];
          if (pick(3) == 0) {
            Put(row, column, sun.left, attr);
            Put(row, column + 1, sun.right, attr);
          } else {
            Put(row, column, narrow[pick(5)], attr);
          }
        }
        break;
      case 1:
        phase.blink_shown = !phase.blink_shown;
        break;
      case 2:
        phase.cursor_shown = !phase.cursor_shown;
        break;
      case 3:
        screen_->cursor.visible = pick(4) != 0;
        screen_->cursor.x = pick(pc98::TextColumns);
        screen_->cursor.y = pick(pc98::TextRows);
        screen_->cursor.shape = 1 + pick(2);
        break;
      // The ranges keep the rectangle on the screen: at most 599 + 40 = 639 across and 379 + 20 =
      // 399 down.
      case 4: // graphics
        if (pick(4) == 0)
          screen_->graphics_on = !screen_->graphics_on;
        else
          Fill(pick(600), pick(380), 1 + pick(40), 1 + pick(20), pick(16));
        graphics_changed = true;
        break;
      // The new width does not force a Build, nor does a new mode below, so Rephase too must give
      // up rows made under the old setting.
      case 5:
        ambiguous = 1 + pick(2);
        kept.SetAmbiguousWidth(ambiguous);
        break;
      case 6:
        mode = modes[pick(3)];
        kept.SetGraphicsMode(mode);
        break;
      case 7: // a colour of the palette
        SetPalette(pick(16), pick(16), pick(16), pick(16));
        graphics_changed = true;
        break;
      // Nothing changes in this step; the kept rows must simply still be right.
      default:
        break;
      }
      // Rephase reads the graphics of the last Build.
      bool build = graphics_changed || pick(2) == 0;
      if (build)
        kept.Build(*screen_, phase, *frame_);
      else
        kept.Rephase(*screen_, phase, *frame_);
      graphics_changed = false;
      // The reference always does a full Build, even where `kept` only rephased.
      FrameBuilder fresh(d);
      fresh.SetAmbiguousWidth(ambiguous);
      fresh.SetGraphicsMode(mode);
      fresh.Build(*screen_, phase, *fresh_frame);
      for (int row = 0; row < pc98::TextRows; ++row)
        for (int column = 0; column < pc98::TextColumns; ++column)
          ASSERT_EQ(frame_->cells[row][column], fresh_frame->cells[row][column])
              << "step " << step << ", depth " << depth << ", row " << row << ", column " << column;
      ASSERT_EQ(frame_->follows_blink, fresh_frame->follows_blink) << step;
      ASSERT_EQ(frame_->follows_cursor, fresh_frame->follows_cursor) << step;
      // Where the graphics are an image, a Build's picture is the same, sent again whenever it
      // changed.
      if (mode == GraphicsMode::Blocks || !build) continue;
      RgbPicture got = kept.Graphics(), want = fresh.Graphics();
      ASSERT_EQ(std::memcmp(got.rgb, want.rgb, ScreenBytes), 0) << "picture at step " << step;
      // Compared with the last picture checked, which may be several steps old. A changed picture
      // needs a new version; an unchanged one may have either.
      if (!last_picture.empty() && std::memcmp(got.rgb, last_picture.data(), ScreenBytes) != 0) {
        ASSERT_NE(frame_->graphics_version, last_version) << "version at step " << step;
      }
      last_picture.assign(got.rgb, got.rgb + ScreenBytes);
      last_version = frame_->graphics_version;
    }
  }
}

// The writer sends a cell again only where it differs from the one shown: in any one field.
TEST(TermCell, DiffersInEveryField) {
  const TermCell cell{U'A', 1, false, 0x123456, 0x654321, 0, false, false};
  // One copy for each field, with a single change apiece. A field added to TermCell needs its own
  // entry here, or a comparison that forgets it would go unnoticed.
  TermCell changed[8] = {cell, cell, cell, cell, cell, cell, cell, cell};
  changed[0].cp = U'B';
  changed[1].width = 2;
  changed[2].underline = true;
  changed[3].fg = 0x123457;
  changed[4].bg = 0x654320;
  changed[5].mark = U'\u3099';
  changed[6].picture = true;
  changed[7].default_bg = true;
  EXPECT_EQ(cell, TermCell(cell));
  for (const TermCell& c : changed) EXPECT_NE(c, cell);
}

} // namespace
} // namespace host::terminal
