/*
 * Turns an RGB picture into terminal escape sequences, appended to a string the caller sends. One
 * path compresses the dots with zlib, writes them as base64 and splits that into kitty commands,
 * leaving the scaling to the terminal. The other scales the dots itself, gathers a palette and
 * writes sixel bands, one pass for each colour in a band. Both finish the work that can fail
 * before they append, so giving up leaves the output string as it was. Nothing is remembered
 * between calls.
 */
#include "host/terminal/terminal_images.h"

#include <algorithm>
#include <array>
#include <vector>
#include <zlib.h>

namespace host::terminal {
namespace {

// A multiple of 4, so a cut never falls inside a base64 group.
constexpr int ChunkBytes = 4096; // the largest piece of base64 one kitty command carries
constexpr int ImageId = 1;
// Below the cells that have a background colour of their own.
constexpr const char* UnderEverything = "-1073741825";

// Three bytes become four digits; a short last group is padded with '='. The single byte 0xFF
// gives "/w==".
void AppendBase64(const std::uint8_t* data, std::size_t size, std::string& out) {
  static constexpr char Digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < size; i += 3) {
    std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16;
    if (i + 1 < size) v |= static_cast<std::uint32_t>(data[i + 1]) << 8;
    if (i + 2 < size) v |= data[i + 2];
    out += Digits[v >> 18 & 63];
    out += Digits[v >> 12 & 63];
    out += i + 1 < size ? Digits[v >> 6 & 63] : '=';
    out += i + 2 < size ? Digits[v & 63] : '=';
  }
}

std::uint32_t Key(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

void AppendNumber(int v, std::string& out) {
  out += std::to_string(v);
}

// A sixel row of `count` equal characters.
void AppendRun(char c, int count, std::string& out) {
  if (count > 3) {
    out += '!';
    AppendNumber(count, out);
    out += c;
  } else {
    out.append(static_cast<std::size_t>(count), c);
  }
}

} // namespace

void AppendKittyDelete(std::string& out) {
  out += "\x1b_Ga=d,d=I,i=";
  AppendNumber(ImageId, out);
  out += ",q=2\x1b\\";
}

void AppendKittyImage(const RgbPicture& picture, int columns, int rows, std::string& out) {
  auto size = static_cast<uLong>(picture.width) * static_cast<uLong>(picture.height) * 3;
  std::vector<std::uint8_t> packed(compressBound(size));
  // Holds the buffer's capacity going in and the compressed length coming out.
  uLongf packed_size = packed.size();
  if (compress2(packed.data(), &packed_size, picture.rgb, size, 6) != Z_OK) return;
  std::string data;
  AppendBase64(packed.data(), packed_size, data);
  AppendKittyDelete(out);
  // Only the first command carries the picture's keys; the others just continue the data. With
  // 8192 digits, the piece at 4096 is the last and gets m=0, which ends the transfer.
  for (std::size_t at = 0; at < data.size() || at == 0; at += ChunkBytes) {
    bool last = at + ChunkBytes >= data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,o=z,s=";
      AppendNumber(picture.width, out);
      out += ",v=";
      AppendNumber(picture.height, out);
      out += ",i=";
      AppendNumber(ImageId, out);
      out += ",c=";
      AppendNumber(columns, out);
      out += ",r=";
      AppendNumber(rows, out);
      // C=1 leaves the cursor in place, and q=2 keeps the terminal from sending replies into the
      // input.
      out += ",C=1,q=2,z=";
      out += UnderEverything;
      out += ',';
    }
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, ChunkBytes);
    out += "\x1b\\";
    if (last) break;
  }
}

void AppendSixelImage(const RgbPicture& picture, int top, int left, int columns, int rows,
                      int cell_width, int cell_height, std::string& out) {
  const int x0 = left * cell_width, y0 = top * cell_height;
  const int frame_width = columns * cell_width, frame_height = rows * cell_height;
  const int width = x0 + frame_width, height = y0 + frame_height;

  // Each dot of the sixel image: the index of its colour, -1 outside the frame.
  std::vector<std::uint32_t> colours;
  std::vector<int> source_x(static_cast<std::size_t>(frame_width));
  // Nearest dot: with 640 dots shown over 800, x = 799 takes source dot 639.
  for (int x = 0; x < frame_width; ++x) source_x[x] = x * picture.width / frame_width;
  std::vector<short> dots(static_cast<std::size_t>(width) * height, -1);
  for (int y = 0; y < frame_height; ++y) {
    const std::uint8_t* line =
        picture.rgb + (y * picture.height / frame_height) * picture.width * 3;
    short* row = &dots[static_cast<std::size_t>(y0 + y) * width + x0];
    for (int x = 0; x < frame_width; ++x) {
      std::uint32_t key = Key(line + source_x[x] * 3);
      auto it = std::find(colours.begin(), colours.end(), key);
      if (it == colours.end()) {
        if (colours.size() == 256) return; // the graphics layer has 16 colours at most
        colours.push_back(key);
        // push_back may move the storage, so the iterator is taken again.
        it = colours.end() - 1;
      }
      row[x] = static_cast<short>(it - colours.begin());
    }
  }

  // Display mode: the image starts at the top left and scrolls nothing. Zero bits keep what
  // the cell shows (P2 = 1), which leaves the cells outside the frame alone.
  out += "\x1b[?80h\x1bP0;1;0q\"1;1;";
  AppendNumber(width, out);
  out += ';';
  AppendNumber(height, out);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    out += '#';
    AppendNumber(static_cast<int>(i), out);
    out += ";2";
    for (int shift : {16, 8, 0}) {
      out += ';';
      // Sixel colours are percentages, rounded to the nearest: 128 becomes 12927 / 255 = 50.
      AppendNumber((static_cast<int>(colours[i] >> shift & 0xFF) * 100 + 127) / 255, out);
    }
  }
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(width));
  // A band is six dot rows; at height 400 the 67th has only four.
  for (int band = 0; band * 6 < height; ++band) {
    bool first = true;
    for (std::size_t c = 0; c < colours.size(); ++c) {
      std::fill(bits.begin(), bits.end(), 0);
      bool any = false;
      int end = 0;
      for (int k = 0; k < 6 && band * 6 + k < height; ++k) {
        const short* row = &dots[static_cast<std::size_t>(band * 6 + k) * width];
        for (int x = 0; x < width; ++x)
          if (row[x] == static_cast<short>(c)) {
            // The top row is bit 0: dots in rows 0 and 2 give 5, sent as '?' + 5 = 'D'.
            bits[x] |= static_cast<std::uint8_t>(1 << k);
            any = true;
            end = std::max(end, x + 1);
          }
      }
      if (!any) continue;
      // '$' goes back to the band's left edge, so the next colour is laid over the same rows.
      if (!first) out += '$';
      first = false;
      out += '#';
      AppendNumber(static_cast<int>(c), out);
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && bits[x + run] == bits[x]) ++run;
        AppendRun(static_cast<char>('?' + bits[x]), run, out);
        x += run;
      }
    }
    // Sent for a band without dots too, as the empty bands above the frame push it down to its
    // place.
    out += '-';
  }
  out += "\x1b\\";
}

} // namespace host::terminal
