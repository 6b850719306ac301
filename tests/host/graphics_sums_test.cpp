/*
 * Checks SumGraphicsQuarters against ComposeGraphics: both get the same snapshot, and the test
 * adds up the drawn bytes of each quarter cell, 4 dots wide and 8 high, to compare with the sums
 * returned. The fills run from full planes to a few scattered bytes, so that clear stretches and
 * lone set bytes are both met. A second test turns the graphics off and wants zeros. Snapshot and
 * sums are built anew for each case; the random generator alone carries on.
 */
#include "host/compose.h"
#include "host/graphics_sums.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace host {
namespace {

// The sums are those of the layer ComposeGraphics draws, dot for dot, whatever the planes hold
// (colour 0 is not black here, so clear dots count too).
TEST(GraphicsSums, AreThoseOfTheDrawnLayer) {
  struct Case {
    const char* what;
    // With step 16 and first 7, bytes 7, 23, 39 and so on are set: the last of a run of eight,
    // then a whole clear run.
    int step, first; // every step-th plane byte from `first` set, the rest clear
    int planes;      // which planes, B R G E as bits 0 to 3
    bool random;     // random bytes instead, in runs of eight kept or cleared at random
  };
  const Case cases[] = {
      {"every byte its own", 1, 0, 0xF, false},
      {"a few bytes set", 97, 0, 0xF, false},
      {"the last byte of every other run of eight", 16, 7, 0xF, false},
      {"plane E alone", 13, 3, 0x8, false},
      {"plane B alone, every byte", 1, 0, 0x1, false},
      {"random runs", 1, 0, 0xF, true},
  };
  // A fixed seed, so that a failure comes back with the same bytes.
  std::mt19937 random(7);
  for (const Case& c : cases) {
    auto screen = std::make_unique<pc98::ScreenSnapshot>();
    screen->graphics_on = true;
    for (int i = 0; i < 16; ++i)
      for (int channel = 0; channel < 3; ++channel)
        screen->palette[i][channel] = static_cast<std::uint8_t>((i * 7 + channel * 5) & 0x0F);
    for (int p = 0; p < pc98::PlaneCount; ++p) {
      if (!(c.planes >> p & 1)) continue;
      bool kept = true;
      for (int i = c.first; i < pc98::PlaneVisible; i += c.step) {
        // One draw decides for the whole run, which leaves runs of eight clear bytes among the
        // random ones.
        if (c.random && i % 8 == 0) kept = random() % 2;
        screen->planes[p][i] = c.random ? static_cast<std::uint8_t>(kept ? random() : 0)
                                        : static_cast<std::uint8_t>((i * 37 + p * 91) ^ (i >> 5));
      }
    }
    std::vector<std::uint8_t> rgb(ScreenBytes);
    ComposeGraphics(*screen, rgb.data());
    auto sums = std::make_unique<CellQuarters>();
    SumGraphicsQuarters(*screen, *sums);
    for (int row = 0; row < pc98::TextRows; ++row)
      for (int column = 0; column < pc98::TextColumns; ++column)
        for (int q = 0; q < 4; ++q) {
          int want[3] = {};
          for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x) {
              // Row 2, column 3 starts at dot 24 across, 32 down; an odd q moves 4 dots right, a
              // lower one 8 down.
              int dot_y = row * 16 + (q >= LowerLeft ? 8 : 0) + y;
              int dot_x = column * 8 + (q % 2 ? 4 : 0) + x;
              for (int k = 0; k < 3; ++k) want[k] += rgb[(dot_y * ScreenWidth + dot_x) * 3 + k];
            }
          const QuarterSum& got = sums->sums[row][column][q];
          ASSERT_EQ(got.r, want[0]) << c.what << " at " << row << "," << column << " quarter " << q;
          ASSERT_EQ(got.g, want[1]) << c.what << " at " << row << "," << column << " quarter " << q;
          ASSERT_EQ(got.b, want[2]) << c.what << " at " << row << "," << column << " quarter " << q;
        }
  }
}

TEST(GraphicsSums, ZeroWhileTheGraphicsAreOff) {
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  screen->palette[1][0] = 15;
  for (int i = 0; i < pc98::PlaneVisible; ++i) screen->planes[0][i] = 0xFF;
  screen->graphics_on = false;
  auto sums = std::make_unique<CellQuarters>();
  // A stale value, which the call must overwrite: returning early without clearing the sums would
  // fail here.
  sums->sums[3][4][UpperRight].g = 99;
  SumGraphicsQuarters(*screen, *sums);
  for (int row = 0; row < pc98::TextRows; ++row)
    for (int column = 0; column < pc98::TextColumns; ++column)
      for (const QuarterSum& q : sums->sums[row][column]) ASSERT_EQ(q.r + q.g + q.b, 0);
}

} // namespace
} // namespace host
