/*
 * Checks that a picture written as PNG is read back unchanged, and that failures to read or write
 * return false with a message giving the cause. Each test works in its own temporary folder.
 */
#include "image/png_file.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using image::ReadPng;
using image::RgbImage;
using image::WritePng;

TEST(PngFile, RoundTripKeepsEveryPixel) {
  testing_support::TempDir dir;
  const int w = 7, h = 3; // odd sizes catch row stride mistakes
  std::vector<std::uint8_t> pixels(w * h * 3);
  // The step 37 is odd, so the 63 bytes all differ, and a swapped channel or shifted row shows up.
  // Index 7 gives 270, stored as 14.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::string error;
  ASSERT_TRUE(WritePng(dir.File("a.png"), w, h, pixels.data(), &error)) << error;
  RgbImage image;
  ASSERT_TRUE(ReadPng(dir.File("a.png"), image, &error)) << error;
  EXPECT_EQ(image.width, w);
  EXPECT_EQ(image.height, h);
  EXPECT_EQ(image.pixels, pixels);
}

TEST(PngFile, ReadFailuresNameTheFileAndTheCause) {
  testing_support::TempDir dir;
  std::ofstream(dir.File("text.png")) << "not a picture";
  // A real PNG cut short after its header.
  std::vector<std::uint8_t> pixels(64 * 64 * 3, 200);
  ASSERT_TRUE(WritePng(dir.File("whole.png"), 64, 64, pixels.data()));
  {
    std::ifstream in(dir.File("whole.png"), std::ios::binary);
    // The extra brackets around the first iterator keep this from being parsed as a function
    // declaration; {} is the end iterator.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The signature takes 8 bytes and the header chunk 25, so 60 bytes keep the header whole and
    // lose most of the rest.
    std::ofstream(dir.File("cut.png"), std::ios::binary) << bytes.substr(0, 60);
  }
  struct Case {
    const char* file;
    const char* cause;
  } cases[] = {
      {"missing.png", "cannot open"},
      {"text.png", "not a readable PNG"},
      {"cut.png", "damaged"},
  };
  for (const Case& c : cases) {
    RgbImage image;
    std::string error;
    EXPECT_FALSE(ReadPng(dir.File(c.file), image, &error)) << c.file;
    // The message must contain the file's name as well as the cause.
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
  }
}

TEST(PngFile, WriteToAMissingDirectoryFails) {
  testing_support::TempDir dir;
  std::uint8_t pixel[3] = {1, 2, 3};
  std::string error;
  EXPECT_FALSE(WritePng(dir.File("no/such/dir/a.png"), 1, 1, pixel, &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

} // namespace
