/*
 * Calls the game's drawing, palette and page routines and checks them against the state of the
 * machine behind them. Results are read in two ways: as pixels through GetPixel, which joins the
 * four planes into a palette index, and as single plane bytes, where one byte is eight pixels and
 * a line is 80 bytes. Tests that need an empty screen clear it first through Zero, which writes to
 * the state directly and so does not depend on the routines being tested.
 */
#include "machine_fixture.h"
#include "quiz/graphics.h"
#include "support/machine_state.h"

#include <array>

using testing_support::State;

namespace {

class GraphicsTest : public MachineTest {
protected:
  // What palette entry a drawing colour shows: bits 1 and 2 exchanged.
  static int Shown(int colour) { return (colour & 9) | ((colour & 2) << 1) | ((colour & 4) >> 1); }
  void Zero() {
    for (auto& plane : State(m)->graphics.planes[0])
      for (auto& b : plane) b = 0;
  }
};

TEST_F(GraphicsTest, WholeScreenFillInColourOne) {
  Zero();
  GrcgFillBox(0, 0, 640, 400, 1);
  // Wrong bytes are counted for each plane, so a broken fill gives one message and not thousands.
  // Colour 1 has only bit 0, so only plane 0 is filled.
  int wrong[4] = {};
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < pc98::PlaneVisible; ++i)
      if (PlaneByte(p, i) != (p == 0 ? 0xFF : 0x00)) ++wrong[p];
  EXPECT_EQ(wrong[0], 0);
  EXPECT_EQ(wrong[1] + wrong[2] + wrong[3], 0);
  for (int y : {0, 199, 399})
    for (int x : {0, 367, 368, 639}) EXPECT_EQ(GetPixel(x, y), 1) << x << "," << y;
  EXPECT_EQ(State(m)->graphics.grcg, pc98::GrcgMode::Off);
}

// Start and width are each divided by 8: x = 4 gives byte 0 and 12 pixels give one byte. Pixels 0
// to 7 are filled, not 4 to 15.
TEST_F(GraphicsTest, FillBoxTruncatesToWholeBytes) {
  Zero();
  GrcgFillBox(4, 0, 12, 1, 15);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(PlaneByte(p, 0), 0xFF) << "pixels 0-7, plane " << p;
    EXPECT_EQ(PlaneByte(p, 1), 0x00) << "pixels 8-15, plane " << p;
    EXPECT_EQ(PlaneByte(p, 80), 0x00) << "line 1, plane " << p;
  }
}

TEST_F(GraphicsTest, EmptyFillStillLoadsTheChargerAndSwitchesItOff) {
  struct Case {
    int width, height;
  };
  for (Case c : {Case{7, 10}, Case{80, 0}, Case{80, -3}}) {
    Zero();
    // Cleared first, so that FFh in all four tiles can only come from this call. A width of 7
    // gives no whole byte, yet the tiles must still be sent.
    for (auto& tile : State(m)->graphics.tiles) tile = 0;
    GrcgFillBox(0, 0, c.width, c.height, 15);
    int touched = 0;
    for (auto& plane : State(m)->graphics.planes[0])
      for (auto b : plane) touched += b != 0;
    EXPECT_EQ(touched, 0) << c.width << " x " << c.height;
    const std::uint8_t* tiles = State(m)->graphics.tiles;
    EXPECT_EQ(tiles[0] & tiles[1] & tiles[2] & tiles[3], 0xFF)
        << "the tiles of colour 15 were sent";
    EXPECT_EQ(State(m)->graphics.grcg, pc98::GrcgMode::Off);
  }
}

TEST_F(GraphicsTest, TilesFollowTheDrawingColourRule) {
  pc98::outp(0x7C, 0x80);
  // 17 & 15 is 1, so only the first tile is filled. Port 7Ch is the charger's mode register: 80h
  // turns it on before the tiles go out, 00h turns it off afterwards.
  GrcgSetColor(17); // only the low four bits count
  const std::uint8_t* tiles = State(m)->graphics.tiles;
  EXPECT_EQ((std::array<int, 4>{tiles[0], tiles[1], tiles[2], tiles[3]}),
            (std::array<int, 4>{0xFF, 0, 0, 0}));
  pc98::outp(0x7C, 0x00);
  EXPECT_EQ(GrcgTiles[2], (TileSet{0, 0, 0x00FF, 0})) << "bit 1 goes to plane B800h";
  EXPECT_EQ(GrcgTiles[4], (TileSet{0, 0x00FF, 0, 0})) << "bit 2 goes to plane B000h";
  EXPECT_EQ(GrcgTiles[15], (TileSet{0x00FF, 0x00FF, 0x00FF, 0x00FF}));
}

TEST_F(GraphicsTest, EveryDrawingShowsItsEntryWithBitsOneAndTwoExchanged) {
  for (int colour = 0; colour < 16; ++colour) {
    Zero();
    PutPixel(3, 5, colour);
    EXPECT_EQ(GetPixel(3, 5), Shown(colour)) << "PutPixel " << colour;
    GrcgPutPixel(9, 5, colour);
    EXPECT_EQ(GetPixel(9, 5), Shown(colour)) << "GrcgPutPixel " << colour;
    // Pixels 8 and 9 share a byte, so a plain write of that byte would change both.
    EXPECT_EQ(GetPixel(8, 5), 0) << "read-modify-write keeps the neighbours";
    GrcgFillBox(16, 7, 8, 1, colour);
    EXPECT_EQ(GetPixel(20, 7), Shown(colour)) << "GrcgFillBox " << colour;
  }
  // Fixed values for the helper the loop relies on: 13 is 1101b, and its bit 2 moves to bit 1,
  // which gives 1011b, or 11.
  EXPECT_EQ(Shown(2), 4);
  EXPECT_EQ(Shown(13), 11);
}

TEST_F(GraphicsTest, PaletteGoesToTheHardwareMaskedAndToTheShadowAsGiven) {
  SetPalette(3, 0x1F, 2, 3);
  EXPECT_EQ(State(m)->graphics.palette[3][0], 15);
  EXPECT_EQ(State(m)->graphics.palette[3][1], 2);
  EXPECT_EQ(State(m)->graphics.palette[3][2], 3);
  EXPECT_EQ(PaletteShadow[3][0], 0x1F);
  EXPECT_EQ(PaletteShadow[3][1], 2);
  EXPECT_EQ(PaletteShadow[3][2], 3);

  // Has to replace all 16 entries, also entry 3 as changed above.
  LoadPalette();
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(State(m)->graphics.palette[i][c], PaletteTable[i][c]);
  EXPECT_EQ(PaletteTable[1][2], 7) << "the title screen's dark blue";
}

TEST_F(GraphicsTest, StartUpModeAndDisplaySwitchLeavePlanesAlone) {
  // A mark in one plane, checked again after all the switching: none of these calls may clear or
  // write the planes.
  PlaneByte(2, 1234) = 0x5A;
  InitGraphics();
  EXPECT_TRUE(State(m)->graphics.display_on);
  EXPECT_TRUE(State(m)->graphics.analog16);
  EXPECT_EQ(State(m)->graphics.area, 0xC0);
  GraphicsOff();
  EXPECT_FALSE(State(m)->graphics.display_on);
  GraphicsOn();
  EXPECT_TRUE(State(m)->graphics.display_on);
  EXPECT_EQ(PlaneByte(2, 1234), 0x5A);
}

TEST_F(GraphicsTest, FlipPagesKeepsDrawingAndDisplayTogether) {
  FlipPages();
  EXPECT_EQ(DrawPage, 1);
  EXPECT_EQ(ShowPage, 1);
  EXPECT_EQ(State(m)->graphics.access_page, 1);
  EXPECT_EQ(State(m)->graphics.show_page, 1);
  FlipPages();
  EXPECT_EQ(DrawPage, 0);
  EXPECT_EQ(ShowPage, 0);
  EXPECT_EQ(State(m)->graphics.access_page, 0);
  EXPECT_EQ(State(m)->graphics.show_page, 0);
}

TEST_F(GraphicsTest, XorBoxInvertsAndTwiceRestores) {
  // The factor differs by plane, so each holds its own pattern and a plane left out of the
  // inversion shows.
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < pc98::PlaneVisible; ++i)
      PlaneByte(p, i) = static_cast<std::uint8_t>(i * (p + 3));
  int before[40];
  for (int k = 0; k < 40; ++k) before[k] = GetPixel(160 + k, 100 + k % 10);
  XorBox(100 * 80 + 20, 40, 10); // pixels 160-199, lines 100-109
  for (int k = 0; k < 40; ++k) EXPECT_EQ(GetPixel(160 + k, 100 + k % 10), 15 - before[k]) << k;
  int outside = GetPixel(200, 100);
  XorBox(100 * 80 + 20, 40, 10);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(GetPixel(160 + k, 100 + k % 10), before[k]) << k;
  EXPECT_EQ(GetPixel(200, 100), outside);
}

TEST_F(GraphicsTest, OrBoxHatchAndFrame) {
  Zero();
  OrBox(0, 16, 2);
  EXPECT_EQ(GetPixel(0, 0), 15);
  EXPECT_EQ(GetPixel(15, 1), 15);
  EXPECT_EQ(GetPixel(16, 0), 0);
  EXPECT_EQ(GetPixel(0, 2), 0);

  Zero();
  XorHatch(80, 16, 2);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(PlaneByte(p, 80), 0x55);
    EXPECT_EQ(PlaneByte(p, 161), 0x55);
    EXPECT_EQ(PlaneByte(p, 162), 0x00);
  }

  Zero();
  XorFrame(0, 24, 4); // three bytes wide, four lines
  // 80h and 01h are the outermost pixels of the left and right bytes. The corners belong to two
  // sides but must be inverted only once, or they would be 0 again.
  const std::uint8_t expected[4][3] = {
      {0xFF, 0xFF, 0xFF}, {0x80, 0x00, 0x01}, {0x80, 0x00, 0x01}, {0xFF, 0xFF, 0xFF}};
  for (int line = 0; line < 4; ++line)
    for (int b = 0; b < 3; ++b) EXPECT_EQ(PlaneByte(3, line * 80 + b), expected[line][b]);
}

} // namespace
