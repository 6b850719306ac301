// Arbitrary bytes as the two pictures gt3conv reads. Bytes that begin like a PNG file are read
// as one (every complete chunk's checksum made right first, so that changed bytes reach the
// decoder rather than the checksum test); any other bytes as a .gt3 picture. A picture that
// reads converts to the other form and back to the same palette indexes.
#include "fuzz_support.h"
#include "tools/gt3/gt3_format.h"
#include "tools/gt3/png_io.h"
#include "tools/gt3/quantize.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Big32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Rewrites the checksum of every chunk that ends within the bytes; returns the pixels the
// header claims, 0 when there is none.
std::uint64_t FixChunks(std::vector<std::uint8_t>& png) {
  std::uint64_t pixels = 0;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::uint32_t length = Big32(&png[at]);
    if (length > png.size() - at - 12) break;
    std::uint8_t* type = &png[at + 4];
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 8)
      pixels = std::uint64_t{Big32(type + 4)} * Big32(type + 8);
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, type, length + 4));
    std::uint8_t* sum = type + 4 + length;
    for (int i = 0; i < 4; ++i) sum[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
  return pixels;
}

bool IsPaletteImage(const gt3::IndexImage& image) {
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) return false;
  for (std::uint8_t p : image.pixels)
    if (p > 15) return false;
  return true;
}

// Written as a .gt3 file and read back, an image keeps every pixel but the one the writer may
// change so that the data does not begin with a digit.
void CheckRoundTrip(const gt3::IndexImage& image) {
  gt3::IndexImage expected = image;
  gt3::SafeFirstByte(expected);
  gt3::Encoded file = gt3::EncodeGt3(image);
  gt3::Decoded back = gt3::DecodeGt3(file.bytes, image.width, image.height);
  FUZZ_CHECK(back.error.empty());
  FUZZ_CHECK(back.missing == 0);
  FUZZ_CHECK(back.image.width == image.width && back.image.height == image.height);
  FUZZ_CHECK(back.image.pixels == expected.pixels);
}

// The work of a picture goes with the size its header claims, not with the bytes it has: one
// larger than 128 x 128 is read for one input in 8 only, by the input's bytes.
constexpr std::uint64_t SmallPixels = 128 * 128;

void ReadPng(std::vector<std::uint8_t> bytes, gt3::Dither dither, bool large_too) {
  // A header that claims more than a million pixels would have the decoder fill them all in;
  // how the reader bounds such sizes is tested on its own.
  std::uint64_t pixels = FixChunks(bytes);
  if (pixels > (1u << 20) || (pixels > SmallPixels && !large_too)) return;
  fuzz::WriteFile("in.png",
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  gt3::RgbImage rgb;
  std::string why = gt3::LoadPng("in.png", rgb);
  if (!why.empty()) {
    FUZZ_CHECK(why.find("in.png") != std::string::npos);
    return;
  }
  FUZZ_CHECK(rgb.width > 0 && rgb.height > 0);
  FUZZ_CHECK(rgb.pixels.size() == static_cast<std::size_t>(rgb.width) * rgb.height);
  if (!gt3::CheckPictureSize(rgb.width, rgb.height).empty()) return;
  gt3::IndexImage image = gt3::Quantize(rgb, dither);
  FUZZ_CHECK(image.width == rgb.width && image.height == rgb.height);
  FUZZ_CHECK(IsPaletteImage(image));
  CheckRoundTrip(image);
}

void ReadGt3(const std::uint8_t* data, std::size_t size, gt3::Dither dither, bool large_too) {
  std::span<const std::uint8_t> file(data, size);
  std::optional<gt3::Gt3Header> header = gt3::ReadGt3Header(file);
  if (header && !large_too &&
      static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(header->width))) *
              static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(header->height))) >
          SmallPixels)
    return;
  // The size gt3conv asks for unless told another: a file of any other size is refused.
  gt3::Decoded game = gt3::DecodeGt3(file, gt3::GameWidth, gt3::GameHeight);
  bool game_size = header && header->width == gt3::GameWidth && header->height == gt3::GameHeight;
  FUZZ_CHECK(game.error.empty() == game_size);
  if (!header) return;
  FUZZ_CHECK(header->data_offset <= size);
  if (!gt3::CheckPictureSize(header->width, header->height).empty()) return;
  gt3::Decoded picture =
      game_size ? std::move(game) : gt3::DecodeGt3(file, header->width, header->height);
  FUZZ_CHECK(picture.error.empty());
  FUZZ_CHECK(picture.image.width == header->width && picture.image.height == header->height);
  FUZZ_CHECK(IsPaletteImage(picture.image));
  std::size_t need = static_cast<std::size_t>(header->width / 8) * header->height * 4;
  std::size_t have = size - header->data_offset;
  FUZZ_CHECK(picture.missing == (have >= need ? 0 : need - have));
  // The game's colours are the palette's own: converting to PNG and back keeps every index.
  FUZZ_CHECK(gt3::Quantize(gt3::Expand(picture.image), dither).pixels == picture.image.pixels);
  CheckRoundTrip(picture.image);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The dither comes from the input's length, so that no byte of the file is spent on it.
  auto dither = static_cast<gt3::Dither>(size % 3);
  bool large_too = fuzz::Hash(data, size) % 8 == 0;
  if (size >= sizeof PngSignature && std::memcmp(data, PngSignature, sizeof PngSignature) == 0)
    ReadPng(std::vector<std::uint8_t>(data, data + size), dither, large_too);
  else
    ReadGt3(data, size, dither, large_too);
  return 0;
}
