// Screenshot names by date and time, and a second shot in the same second kept apart.
#include "host/compose.h"
#include "host/window/screenshot.h"
#include "image/png_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(ScreenshotTest, NameFromLocalTime) {
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 31;
  when.tm_hour = 23;
  when.tm_min = 59;
  when.tm_sec = 7;
  EXPECT_EQ(host::ScreenshotName(when, 1), "palisander-20240131-235907.png");
  EXPECT_EQ(host::ScreenshotName(when, 2), "palisander-20240131-235907-2.png");
}

TEST(ScreenshotTest, ShotsInOneSecondGetTheirOwnFiles) {
  testing_support::TempDir dir;
  std::vector<std::uint8_t> rgb(host::ScreenBytes, 0);
  rgb[0] = 200; // the first dot red, so the file is known as this screen
  std::string first, second, error;
  ASSERT_TRUE(host::SaveScreenshot(rgb.data(), dir.Path().string(), first, error)) << error;
  ASSERT_TRUE(host::SaveScreenshot(rgb.data(), dir.Path().string(), second, error)) << error;
  EXPECT_NE(first, second);
  image::RgbImage image;
  ASSERT_TRUE(image::ReadPng(second, image, &error)) << error;
  EXPECT_EQ(image.width, host::ScreenWidth);
  EXPECT_EQ(image.height, host::ScreenHeight);
  EXPECT_EQ(image.pixels, rgb);
}

TEST(ScreenshotTest, UnwritableDirectoryIsReported) {
  std::vector<std::uint8_t> rgb(host::ScreenBytes, 0);
  std::string path, error;
  EXPECT_FALSE(host::SaveScreenshot(rgb.data(), "/nonexistent/folder", path, error));
  EXPECT_NE(error.find("/nonexistent/folder"), std::string::npos) << error;
}

} // namespace
