// The two ways of making a raster line, eight dots at a time and with byte shuffles, give the
// same bytes, whatever the planes, palette, text dots and colours hold.
#include "host/compose_line.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

TEST(ComposeLine, ShufflesGiveTheBytesOfEightAtATime) {
  if (!host::LineComposer::VectorAvailable()) GTEST_SKIP() << "no byte shuffles on this processor";
  std::mt19937 random(12345);
  auto byte = [&] { return static_cast<std::uint8_t>(random()); };
  for (int trial = 0; trial < 200; ++trial) {
    std::uint8_t palette[16][3];
    for (auto& colour : palette)
      for (auto& level : colour) level = byte();
    std::uint8_t planes[4][host::LineUnits];
    for (auto& plane : planes)
      for (auto& b : plane) b = byte();
    host::TextDots dots;
    for (auto& pair : dots)
      for (auto& b : pair) b = trial % 4 == 0 ? 0 : byte(); // some lines without text
    std::uint8_t colours[host::LineUnits];
    for (auto& c : colours) c = byte() & 7;
    const host::LineInput line{
        {planes[0], planes[1], planes[2], planes[3]}, &dots, trial % 8, colours};

    std::vector<std::uint8_t> eight(host::LineUnits * 24), shuffled(host::LineUnits * 24, 0x5A);
    host::LineComposer(palette, false).Compose(line, eight.data());
    host::LineComposer(palette, true).Compose(line, shuffled.data());
    ASSERT_EQ(eight, shuffled) << "trial " << trial;
  }
}

} // namespace
