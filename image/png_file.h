// 8-bit RGB PNG files: the screenshots and dumps of the hosts, and the pictures of the tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels; // width * height * 3 bytes, rows top to bottom, R G B
};

// Writes an RGB image (pixels: width * height * 3 bytes). On failure returns false and puts a
// message naming the file in *error (when given).
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
              std::string* error = nullptr);
inline bool WritePng(const std::string& path, const RgbImage& image, std::string* error = nullptr) {
  return WritePng(path, image.width, image.height, image.pixels.data(), error);
}

// Reads any PNG (palette, grey, 16-bit and alpha are converted: alpha is dropped) as 8-bit RGB.
// On failure returns false and puts a message naming the file and the cause in *error.
bool ReadPng(const std::string& path, RgbImage& image, std::string* error = nullptr);

// The size a PNG's header gives, read without decoding a pixel, so a caller can refuse a
// picture of the wrong size before it costs memory or time.
bool ReadPngSize(const std::string& path, int& width, int& height, std::string* error = nullptr);

} // namespace image
