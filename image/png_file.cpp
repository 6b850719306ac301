#include "image/png_file.h"

#include "files/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace image {
namespace {

// Anything larger is no picture of ours; refusing it keeps a hostile header from asking for
// gigabytes.
constexpr std::uint32_t MaxSide = 16384;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Opens PATH and reads its PNG header into IMAGE; on success the caller frees IMAGE and closes
// the returned file.
std::FILE* OpenPngHeader(const std::string& path, png_image& image, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    SetError(error, path + ": cannot open the file: " + std::strerror(errno));
    return nullptr;
  }
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, f)) {
    SetError(error, path + ": not a readable PNG: " + image.message);
    png_image_free(&image);
    std::fclose(f);
    return nullptr;
  }
  return f;
}

} // namespace

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
              std::string* error) {
  if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > MaxSide ||
      static_cast<std::uint32_t>(height) > MaxSide || pixels == nullptr) {
    SetError(error, path + ": cannot write an image of " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels");
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Encoded whole first, so the file is only touched once there is something complete to put
  // in its place.
  png_alloc_size_t size = 0;
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr) != 0;
  std::vector<std::uint8_t> bytes(ok ? size : 0);
  if (ok) ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr) != 0;
  std::string cause = ok ? "" : image.message;
  png_image_free(&image);
  if (!ok) {
    SetError(error, path + ": cannot encode the PNG: " + cause);
    return false;
  }
  std::string why;
  bool created = false;
  if (!files::ReplaceFile(path, {reinterpret_cast<const char*>(bytes.data()), size}, why,
                          &created)) {
    SetError(error,
             path + (created ? ": cannot write the PNG: " : ": cannot create the file: ") + why);
    return false;
  }
  return true;
}

bool ReadPngSize(const std::string& path, int& width, int& height, std::string* error) {
  png_image image;
  // Only the header is read: nothing of the pixels is decoded.
  std::FILE* f = OpenPngHeader(path, image, error);
  width = f ? static_cast<int>(std::min<png_uint_32>(image.width, 1u << 30)) : 0;
  height = f ? static_cast<int>(std::min<png_uint_32>(image.height, 1u << 30)) : 0;
  if (!f) return false;
  png_image_free(&image);
  std::fclose(f);
  return true;
}

bool ReadPng(const std::string& path, RgbImage& out, std::string* error) {
  png_image image;
  std::FILE* f = OpenPngHeader(path, image, error);
  if (!f) return false;
  if (image.width == 0 || image.height == 0 || image.width > MaxSide || image.height > MaxSide) {
    SetError(error, path + ": the PNG is " + std::to_string(image.width) + " x " +
                        std::to_string(image.height) + " pixels, too large to read");
    png_image_free(&image);
    std::fclose(f);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  const png_color black = {0, 0, 0}; // transparent pixels come out black
  bool ok = png_image_finish_read(&image, &black, pixels.data(), 0, nullptr) != 0;
  if (!ok) SetError(error, path + ": the PNG is damaged: " + image.message);
  png_image_free(&image);
  std::fclose(f);
  if (!ok) return false;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels = std::move(pixels);
  return true;
}

} // namespace image
