/*
 * Copies pictures between the image reader's flat run of bytes and the tool's Rgb pixels, and
 * passes failures on as text, empty for success.
 */
#include "tools/gt3/png_io.h"

#include "image/png_file.h"

namespace gt3 {

std::string LoadPng(const std::string& path, RgbImage& image) {
  image::RgbImage png;
  std::string error;
  // Returns before image is touched; the fallback text names the path, so callers need not add it.
  if (!image::ReadPng(path, png, &error)) return error.empty() ? path + ": cannot read it" : error;
  image.width = png.width;
  image.height = png.height;
  image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
  // Pixel i takes bytes 3i to 3i + 2, so pixel 2 takes bytes 6, 7 and 8.
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = Rgb{png.pixels[3 * i], png.pixels[3 * i + 1], png.pixels[3 * i + 2]};
  return {};
}

std::string PngSize(const std::string& path, int& width, int& height) {
  std::string error;
  if (!image::ReadPngSize(path, width, height, &error))
    return error.empty() ? path + ": cannot read it" : error;
  return {};
}

std::string SavePng(const std::string& path, const RgbImage& image) {
  image::RgbImage png;
  png.width = image.width;
  png.height = image.height;
  png.pixels.reserve(image.pixels.size() * 3);
  for (const Rgb& p : image.pixels) png.pixels.insert(png.pixels.end(), {p.r, p.g, p.b});
  std::string error;
  if (!image::WritePng(path, png, &error))
    return error.empty() ? path + ": cannot write it" : error;
  return {};
}

} // namespace gt3
