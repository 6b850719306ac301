/*
 * Translates between palette-index pixels and the game's file of header text and bit planes.
 * Encoding first settles the top-left pixels, then joins the header and the packed planes with
 * nothing between them. Decoding parses the header, insists on the wanted size, copies what data
 * there is over a buffer of 0xFF and unpacks that. Packing and unpacking share one layout, so a
 * change to either must be made in both.
 */
#include "tools/gt3/gt3_format.h"

#include <algorithm>

namespace gt3 {
namespace {

bool IsDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

// White space as the C library's formatted input skips it.
bool IsSpace(std::uint8_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// One "%d": white space, an optional sign, at least one digit. Values beyond any picture
// size are held at a ceiling rather than overflowing.
std::optional<int> ReadNumber(std::span<const std::uint8_t> file, std::size_t& at) {
  while (at < file.size() && IsSpace(file[at])) ++at;
  bool negative = false;
  // The sign is consumed even if no digit follows, so after a failure the position may have moved.
  if (at < file.size() && (file[at] == '+' || file[at] == '-')) negative = file[at++] == '-';
  if (at >= file.size() || !IsDigit(file[at])) return std::nullopt;
  long value = 0;
  for (; at < file.size() && IsDigit(file[at]); ++at) {
    value = value * 10 + (file[at] - '0');
    // Held inside the loop, so the next step reaches at most 10000009. The remaining digits are
    // still consumed, which keeps the data offset right.
    if (value > 1000000) value = 1000000;
  }
  return static_cast<int>(negative ? -value : value);
}

int Squared(int v) {
  return v * v;
}

// Squared distance in RGB, enough for comparing; its largest value, 3 * 255 * 255 = 195075, fits
// an int.
int ColourDistance(int a, int b) {
  Rgb x = PaletteRgb(a), y = PaletteRgb(b);
  return Squared(x.r - y.r) + Squared(x.g - y.g) + Squared(x.b - y.b);
}

} // namespace

std::string CheckPictureSize(int width, int height) {
  if (width < 8 || width > ScreenWidth || width % 8 != 0)
    return "the width must be a multiple of 8 from 8 to 640";
  if (height < 1 || height > ScreenHeight) return "the height must be from 1 to 400";
  return {};
}

// In a 272 x 400 image a line is 34 bytes and a plane 13600. Pixel (10, 1) is byte 34 + 1 = 35
// with mask 0x20; index 5 sets that bit in planes 0 and 2, at bytes 35 and 27235.
std::vector<std::uint8_t> PackPlanes(const IndexImage& image) {
  const int line_bytes = image.width / 8;
  const std::size_t plane_bytes = static_cast<std::size_t>(line_bytes) * image.height;
  std::vector<std::uint8_t> planes(plane_bytes * PlaneCount, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < line_bytes * 8; ++x) {
      const std::uint8_t index = image.At(x, y);
      const std::size_t at = static_cast<std::size_t>(y) * line_bytes + x / 8;
      const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
      for (int p = 0; p < PlaneCount; ++p)
        if (index & (1 << p)) planes[p * plane_bytes + at] |= mask;
    }
  }
  return planes;
}

// The reverse of PackPlanes. A width that is not a multiple of 8 is rounded down, and bytes past
// the end of planes count as 0.
IndexImage UnpackPlanes(std::span<const std::uint8_t> planes, int width, int height) {
  const int line_bytes = width / 8;
  const std::size_t plane_bytes = static_cast<std::size_t>(line_bytes) * height;
  IndexImage image;
  image.width = line_bytes * 8;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(image.width) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * line_bytes + x / 8;
      const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
      std::uint8_t index = 0;
      for (int p = 0; p < PlaneCount; ++p) {
        const std::size_t i = p * plane_bytes + at;
        if (i < planes.size() && (planes[i] & mask)) index |= 1 << p;
      }
      image.At(x, y) = index;
    }
  }
  return image;
}

std::optional<PixelChange> SafeFirstByte(IndexImage& image) {
  if (image.width < 8 || image.height < 1) return std::nullopt;
  std::uint8_t first = 0;
  for (int x = 0; x < 8; ++x)
    if (image.At(x, 0) & 1) first |= static_cast<std::uint8_t>(0x80 >> x);
  if (!IsDigit(first)) return std::nullopt;
  std::optional<PixelChange> best;
  int best_distance = 0;
  for (int x = 0; x < 8; ++x) {
    // Some flips only lead to another digit: 0x35 with bit 0 flipped is 0x34, while flipping bit 4
    // gives 0x25, which will do.
    if (IsDigit(first ^ (0x80 >> x))) continue;
    const int from = image.At(x, 0), to = from ^ 1;
    const int distance = ColourDistance(from, to);
    // On equal distances the leftmost pixel is kept.
    if (!best || distance < best_distance) {
      best = PixelChange{x, 0, from, to};
      best_distance = distance;
    }
  }
  // Flipping any of bits 4 to 7 leaves 0x30-0x39, so a candidate always exists.
  image.At(best->x, best->y) = static_cast<std::uint8_t>(best->to);
  return best;
}

// The image is taken by value, so the caller's copy keeps its pixels. A 272 x 400 picture gives 7
// header bytes and 54400 data bytes.
Encoded EncodeGt3(IndexImage image) {
  Encoded out;
  // Must run before PackPlanes, or the change would not reach the file.
  out.change = SafeFirstByte(image);
  const std::string header = std::to_string(image.width) + " " + std::to_string(image.height);
  out.bytes.assign(header.begin(), header.end());
  const std::vector<std::uint8_t> planes = PackPlanes(image);
  out.bytes.insert(out.bytes.end(), planes.begin(), planes.end());
  return out;
}

std::optional<Gt3Header> ReadGt3Header(std::span<const std::uint8_t> file) {
  std::size_t at = 0;
  const std::optional<int> width = ReadNumber(file, at);
  if (!width) return std::nullopt;
  // Goes on from where the width ended; at then stops behind the last digit and becomes the data
  // offset.
  const std::optional<int> height = ReadNumber(file, at);
  if (!height) return std::nullopt;
  return Gt3Header{*width, *height, at};
}

Decoded DecodeGt3(std::span<const std::uint8_t> file, int want_width, int want_height) {
  Decoded out;
  // Checking the wanted size first bounds the buffer below, since the header must then equal it.
  out.error = CheckPictureSize(want_width, want_height);
  if (!out.error.empty()) return out;
  const std::optional<Gt3Header> header = ReadGt3Header(file);
  if (!header) {
    out.error = "it does not begin with a picture header (width and height in decimal, as in \"" +
                std::to_string(GameWidth) + " " + std::to_string(GameHeight) + "\")";
    return out;
  }
  if (header->width != want_width || header->height != want_height) {
    out.error = "its header says " + std::to_string(header->width) + " x " +
                std::to_string(header->height) + "; the size wanted is " +
                std::to_string(want_width) + " x " + std::to_string(want_height);
    return out;
  }
  // The game reads each missing byte as the end-of-file value, whose low byte is 0xFF.
  const std::size_t need = static_cast<std::size_t>(want_width / 8) * want_height * PlaneCount;
  std::vector<std::uint8_t> planes(need, 0xFF);
  // The offset never exceeds the file size, so the subtraction cannot wrap; bytes beyond need are
  // ignored.
  const std::size_t have = std::min(need, file.size() - header->data_offset);
  std::copy_n(file.begin() + header->data_offset, have, planes.begin());
  // A 272 x 400 file of 54000 bytes holds 53993 data bytes, so 407 are missing, all from the end
  // of the fourth plane.
  out.missing = need - have;
  out.image = UnpackPlanes(planes, want_width, want_height);
  return out;
}

} // namespace gt3
