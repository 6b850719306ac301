// The picture file the game loads: a text header "width height" read as "%d %d", then four
// planes of width / 8 bytes a line, bit 7 the leftmost pixel. The first plane holds bit 0 of
// each pixel's palette index, the second bit 1, the third bit 2, the fourth bit 3.
//
// Nothing separates header and data: the game's number reading stops at the first byte that
// is not a digit and the data begins with that very byte. A first data byte 0x30-0x39 would
// be read as one more digit of the height and shift the whole picture, so the writer never
// emits one (see SafeFirstByte).
#pragma once

#include "common/game_facts.h"
#include "tools/gt3/image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gt3 {

inline constexpr int GameWidth = PictureWidth;
inline constexpr int GameHeight = PictureHeight;
inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 400;
inline constexpr int PlaneCount = 4;

// A picture size the tool accepts for writing: whole bytes a line, within the screen.
// Empty when it is fine, else why not.
std::string CheckPictureSize(int width, int height);

// The planes of an image, one after the other, each height lines of width / 8 bytes.
std::vector<std::uint8_t> PackPlanes(const IndexImage& image);
IndexImage UnpackPlanes(std::span<const std::uint8_t> planes, int width, int height);

// A pixel the writer had to change so that the data does not begin with a digit.
struct PixelChange {
  int x = 0, y = 0;
  int from = 0, to = 0; // palette indexes
};

// Makes the first byte of the first plane a non-digit by flipping bit 0 of the palette index
// of one of the top-left eight pixels, the one whose new colour is closest to its old one.
std::optional<PixelChange> SafeFirstByte(IndexImage& image);

struct Encoded {
  std::vector<std::uint8_t> bytes;   // the whole file
  std::optional<PixelChange> change; // set when a pixel was changed to keep the header sound
};

// The image's width must be a multiple of 8.
Encoded EncodeGt3(IndexImage image);

// The header as the game reads it: optional white space, a number, white space, a number;
// the data offset is the byte right after the height's last digit.
struct Gt3Header {
  int width = 0, height = 0;
  std::size_t data_offset = 0;
};
std::optional<Gt3Header> ReadGt3Header(std::span<const std::uint8_t> file);

struct Decoded {
  IndexImage image;
  std::size_t missing = 0; // data bytes past the end of the file, read as 0xFF as the game does
  std::string error;       // set when nothing could be decoded
};

// Decodes a file whose header must say want_width x want_height.
Decoded DecodeGt3(std::span<const std::uint8_t> file, int want_width, int want_height);

} // namespace gt3
