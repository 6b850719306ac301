/*
 * Turns an X window dump into an image of three bytes per pixel, without row padding. The file is
 * read whole, its header words are decoded from big-endian, and its kind and sizes are checked
 * before the image is touched. Each pixel is then assembled in the dump's own byte order and split
 * into red, green and blue by the header's masks.
 */
#include "xwd_image.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace testing_window {
namespace {

// The header's fields, each a 32-bit big-endian word.
enum Field {
  HeaderSize = 0,
  FileVersion = 1,
  PixmapFormat = 2,
  Width = 4,
  Height = 5,
  ByteOrder = 7,
  BitsPerPixel = 11,
  BytesPerLine = 12,
  RedMask = 14,
  GreenMask = 15,
  BlueMask = 16,
  ColourCount = 19,
  // The number of words read, not a field: the values above are word indexes, so Width lies at
  // byte 16 and a file needs at least 100 bytes.
  FieldCount = 25,
};
constexpr std::uint32_t ZPixmap = 2;
constexpr std::size_t ColourEntryBytes = 12;

std::uint32_t Big32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // Without a set bit the loop below would have nothing to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // Scales the channel so that a full mask gives 255: with five bits, 16 becomes 16 * 255 / 31 =
  // 131.
  std::uint32_t value = (pixel & mask) >> shift, max = mask >> shift;
  return static_cast<std::uint8_t>(value * 255 / max);
}

} // namespace

bool ReadXwd(const std::string& path, image::RgbImage& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives no bytes and is reported as too short.
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  if (data.size() < FieldCount * 4) {
    error = path + ": not a window dump (too short)";
    return false;
  }
  std::uint32_t h[FieldCount];
  for (int i = 0; i < FieldCount; ++i) h[i] = Big32(&data[i * 4]);
  if (h[FileVersion] != 7 || h[PixmapFormat] != ZPixmap ||
      (h[BitsPerPixel] != 32 && h[BitsPerPixel] != 24)) {
    error = path + ": a window dump of a kind not read here";
    return false;
  }
  // The header's own size is used because it may be longer than the words read here; a size of 107
  // with 256 colours puts the pixels at 107 + 3072 = 3179.
  std::size_t pixels_at = h[HeaderSize] + std::size_t{h[ColourCount]} * ColourEntryBytes;
  std::size_t bytes = std::size_t{h[BitsPerPixel]} / 8;
  if (pixels_at + std::size_t{h[BytesPerLine]} * h[Height] > data.size() ||
      std::size_t{h[Width]} * bytes > h[BytesPerLine]) {
    error = path + ": the window dump is cut short";
    return false;
  }
  image.width = static_cast<int>(h[Width]);
  image.height = static_cast<int>(h[Height]);
  image.pixels.resize(std::size_t{h[Width]} * h[Height] * 3);
  bool msb_first = h[ByteOrder] == 1;
  for (std::uint32_t y = 0; y < h[Height]; ++y) {
    const std::uint8_t* row = &data[pixels_at + std::size_t{y} * h[BytesPerLine]];
    for (std::uint32_t x = 0; x < h[Width]; ++x) {
      const std::uint8_t* p = row + x * bytes;
      std::uint32_t pixel = 0;
      // Bytes 12h 34h 56h make 123456h when the most significant comes first, otherwise 563412h.
      for (std::size_t b = 0; b < bytes; ++b)
        pixel |= std::uint32_t{p[b]} << (msb_first ? 8 * (bytes - 1 - b) : 8 * b);
      std::uint8_t* out = &image.pixels[(std::size_t{y} * h[Width] + x) * 3];
      out[0] = Channel(pixel, h[RedMask]);
      out[1] = Channel(pixel, h[GreenMask]);
      out[2] = Channel(pixel, h[BlueMask]);
    }
  }
  return true;
}

} // namespace testing_window
