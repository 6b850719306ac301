// The processor's view of memory: text VRAM, the graphics planes, the GRCG and the pages.
#include "pc98/machine.h"
#include "support/machine_state.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

using testing_support::State;

namespace {

using pc98::FarPtr;
using pc98::Machine;

class MachineMemoryTest : public ::testing::Test {
protected:
  MachineMemoryTest() { pc98::SetCurrentMachine(&m); }

  void Grcg(std::uint8_t mode, const std::uint8_t (&tiles)[4]) {
    pc98::outp(0x7C, mode);
    for (std::uint8_t t : tiles) pc98::outp(0x7E, t);
  }
  static std::uint8_t Read(int p, int offset) { return FarPtr{pc98::SegPlane[p], 0}[offset]; }
  std::uint8_t& Plane(int p, int offset, int page = 0) {
    return State(m)->graphics.planes[page][p][offset];
  }

  Machine m;
};

TEST_F(MachineMemoryTest, TextCharactersAreLittleEndianWords) {
  FarPtr chars{pc98::SegTextChars, 0};
  chars[2] = 0x21; // cell 1, low byte
  chars[3] = 0x04; // cell 1, high byte
  EXPECT_EQ(State(m)->text.chars[1], 0x0421);
  State(m)->text.chars[0xFFF] = 0xBEEF; // the last word the chip addresses
  EXPECT_EQ(chars[0x1FFE], 0xEF);
  EXPECT_EQ(chars[0x1FFF], 0xBE);
}

TEST_F(MachineMemoryTest, OnlyEvenAttributeBytesExist) {
  FarPtr attrs{pc98::SegTextAttrs, 0};
  attrs[4] = 0xE1;
  attrs[5] = 0x55;
  EXPECT_EQ(State(m)->text.attrs[2], 0xE1);
  EXPECT_EQ(attrs[4], 0xE1);
  EXPECT_EQ(attrs[5], 0xFF);
  EXPECT_EQ(State(m)->text.attrs[3], 0);
}

TEST_F(MachineMemoryTest, PlanesSitAtTheirSegments) {
  for (int p = 0; p < pc98::PlaneCount; ++p) {
    FarPtr plane{pc98::SegPlane[p], 0};
    plane[0x7FFF] = static_cast<std::uint8_t>(0x10 + p);
    EXPECT_EQ(Plane(p, 0x7FFF), 0x10 + p) << "plane " << p;
    EXPECT_EQ(plane[0x7FFF], 0x10 + p);
  }
  // Segment and offset combine as the processor does: A000:8000 is the first plane byte.
  pc98::MemRef(0xA000, 0x8000) = 0x77;
  EXPECT_EQ(Plane(0, 0), 0x77);
}

TEST_F(MachineMemoryTest, AddressesOutsideTheMapReadFFAndKeepNothing) {
  struct Case {
    std::uint16_t seg;
    std::uint32_t off;
  };
  const Case cases[] = {
      {0x0000, 0x0000},  // conventional memory is not the machine's to give
      {0xA400, 0x0000},  // the character generator window
      {0xA7FF, 0x000F},  // just below the first plane
      {0xC000, 0x0000},  // between the third and the fourth plane
      {0xE800, 0x0000},  // just past the fourth plane
      {0xFFFF, 0xFFFF},  // past 1 MiB
      {0xA800, 0x18000}, // the offset keeps its 16 bits: this is A800:8000, in B000h
  };
  std::uint64_t version = State(m)->screen_version;
  for (const Case& c : cases) {
    pc98::MemRef(c.seg, c.off) = 0x5A;
    if (c.off <= 0xFFFF) {
      EXPECT_EQ(pc98::MemRef(c.seg, c.off), 0xFF) << std::hex << c.seg << ":" << c.off;
    }
  }
  EXPECT_EQ(Plane(1, 0), 0x5A) << "offsets wrap within the segment";
  EXPECT_EQ(State(m)->screen_version, version + 1);
}

TEST_F(MachineMemoryTest, FarPointerOffsetWrapsInItsSegment) {
  FarPtr p{0xB000, 0xFFFF};
  p[1] = 0x42; // B000:0000, not B000:10000
  EXPECT_EQ(Plane(1, 0), 0x42);
  EXPECT_EQ((p + 1).off, 0);
}

TEST_F(MachineMemoryTest, TileWriteFillsEveryPlaneAndIgnoresTheData) {
  Grcg(0x80, {0xFF, 0x00, 0xFF, 0x00}); // colour 5
  for (int p = 0; p < 4; ++p) Plane(p, 100) = 0x3C;
  FarPtr{pc98::SegPlane[2], 0}[100] = 0x00; // any plane's segment reaches all four
  const std::uint8_t expected[4] = {0xFF, 0x00, 0xFF, 0x00};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(Plane(p, 100), expected[p]) << "plane " << p;
}

TEST_F(MachineMemoryTest, ReadModifyWriteTakesTheTileOnlyUnderTheMask) {
  Grcg(0xC0, {0xFF, 0xFF, 0x00, 0x00}); // colour 3
  for (int p = 0; p < 4; ++p) Plane(p, 7) = 0x5A;
  FarPtr{pc98::SegPlane[0], 0}[7] = 0xF0;
  const std::uint8_t expected[4] = {0xFA, 0xFA, 0x0A, 0x0A};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(Plane(p, 7), expected[p]) << "plane " << p;
}

TEST_F(MachineMemoryTest, DisabledPlanesAreLeftAlone) {
  Grcg(0x80 | 0x0A, {0xFF, 0xFF, 0xFF, 0xFF}); // planes 1 and 3 disabled
  FarPtr{pc98::SegPlane[0], 0}[0] = 0;
  EXPECT_EQ(Plane(0, 0), 0xFF);
  EXPECT_EQ(Plane(1, 0), 0x00);
  EXPECT_EQ(Plane(2, 0), 0xFF);
  EXPECT_EQ(Plane(3, 0), 0x00);
}

TEST_F(MachineMemoryTest, TileModeReadComparesEnabledPlanesWithTheTiles) {
  // Pixel by pixel: bit 7 colour 5 (matches), bit 6 colour 4, bit 0 colour 13 (E plane differs).
  Plane(0, 9) = 0x81;
  Plane(1, 9) = 0x00;
  Plane(2, 9) = 0xC1;
  Plane(3, 9) = 0x01;
  Grcg(0x80, {0xFF, 0x00, 0xFF, 0x00});
  EXPECT_EQ(Read(0, 9), 0x80);
  // With the E plane disabled it takes no part in the comparison.
  Grcg(0x88, {0xFF, 0x00, 0xFF, 0x00});
  EXPECT_EQ(Read(3, 9), 0x81);
  // Read-modify-write mode and GRCG off read the plane itself.
  Grcg(0xC0, {0xFF, 0x00, 0xFF, 0x00});
  EXPECT_EQ(Read(2, 9), 0xC1);
  pc98::outp(0x7C, 0x00);
  EXPECT_EQ(Read(2, 9), 0xC1);
}

TEST_F(MachineMemoryTest, ModeWriteRestartsTheTileSequence) {
  pc98::outp(0x7C, 0x80);
  pc98::outp(0x7E, 0x11);
  pc98::outp(0x7E, 0x22);
  Grcg(0x80, {0xA1, 0xA2, 0xA3, 0xA4});
  pc98::outp(0x7E, 0xB1); // a fifth write wraps round to plane 0
  const std::uint8_t expected[4] = {0xB1, 0xA2, 0xA3, 0xA4};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(State(m)->graphics.tiles[p], expected[p]);
  EXPECT_EQ(State(m)->graphics.grcg, pc98::GrcgMode::Tdw);
  pc98::outp(0x7C, 0xC0);
  EXPECT_EQ(State(m)->graphics.grcg, pc98::GrcgMode::Rmw);
  pc98::outp(0x7C, 0x00);
  EXPECT_EQ(State(m)->graphics.grcg, pc98::GrcgMode::Off);
}

TEST_F(MachineMemoryTest, AccessPageChoosesWhatWritesReachAndShowPageWhatIsShown) {
  FarPtr plane0{pc98::SegPlane[0], 0};
  pc98::outp(0xA6, 1);
  plane0[0] = 0x11;
  EXPECT_EQ(Plane(0, 0, 1), 0x11);
  EXPECT_EQ(Plane(0, 0, 0), 0x00);
  pc98::outp(0x7C, 0x80); // the GRCG works on the access page too
  for (int i = 0; i < 4; ++i) pc98::outp(0x7E, 0xFF);
  plane0[1] = 0;
  pc98::outp(0x7C, 0x00);
  EXPECT_EQ(Plane(3, 1, 1), 0xFF);
  EXPECT_EQ(Plane(3, 1, 0), 0x00);
  pc98::outp(0xA6, 0);
  EXPECT_EQ(plane0[0], 0x00);

  auto shot = std::make_unique<pc98::ScreenSnapshot>();
  m.Snapshot(*shot);
  EXPECT_EQ(shot->planes[0][0], 0x00);
  pc98::outp(0xA4, 1);
  m.Snapshot(*shot);
  EXPECT_EQ(shot->planes[0][0], 0x11);
  EXPECT_EQ(shot->planes[3][1], 0xFF);
}

TEST_F(MachineMemoryTest, VisibleChangesRaiseTheScreenVersion) {
  struct Case {
    const char* what;
    void (*act)();
  };
  const Case cases[] = {
      {"text byte", [] { pc98::MemRef(0xA000, 0) = 1; }},
      {"attribute byte", [] { pc98::MemRef(0xA200, 0) = 1; }},
      {"plane byte", [] { pc98::MemRef(0xB800, 0) = 1; }},
      {"palette level", [] { pc98::outp(0xAA, 3); }},
      {"page shown", [] { pc98::outp(0xA4, 1); }},
      {"analog mode", [] { pc98::outp(0x6A, 1); }},
      {"display on",
       [] {
         pc98::Regs r;
         r.ah = 0x40;
         pc98::int86(0x18, r);
       }},
  };
  for (const Case& c : cases) {
    std::uint64_t before = State(m)->screen_version;
    c.act();
    EXPECT_GT(State(m)->screen_version, before) << c.what;
  }
}

} // namespace
