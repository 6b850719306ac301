// The font's compact form: "P98F", a format byte, a flags byte (bit 0: the fallback font was
// there), a bitmap of the 65536 cell words (bit w % 8
// of byte w / 8 set when word w shows a dot), then 16 bytes of dots for each of those words in
// ascending order. Blank words, most of them, take one bit.
#include "host/font.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

constexpr char Magic[4] = {'P', '9', '8', 'F'};
constexpr std::uint8_t Format = 1;
constexpr std::size_t Words = 0x10000;
constexpr std::size_t HeaderSize = sizeof Magic + 2;
constexpr std::uint8_t HadFallback = 0x01;
constexpr std::size_t BitmapSize = Words / 8;

bool Blank(const CellDots& d) {
  return std::all_of(d.begin(), d.end(), [](std::uint8_t b) { return b == 0; });
}

} // namespace

std::vector<std::uint8_t> Font::Pack() const {
  std::vector<std::uint8_t> out(Magic, Magic + sizeof Magic);
  out.push_back(Format);
  out.push_back(has_fallback_ ? HadFallback : 0);
  out.resize(HeaderSize + BitmapSize);
  for (std::size_t w = 0; w < cells_.size() && w < Words; ++w) {
    if (Blank(cells_[w])) continue;
    out[HeaderSize + w / 8] |= static_cast<std::uint8_t>(1 << (w % 8));
    out.insert(out.end(), cells_[w].begin(), cells_[w].end());
  }
  return out;
}

bool Font::Unpack(const std::uint8_t* data, std::size_t size, std::string& error) {
  if (size < HeaderSize + BitmapSize || std::memcmp(data, Magic, sizeof Magic) != 0 ||
      data[sizeof Magic] != Format) {
    error = "the packed font is not one this program reads";
    return false;
  }
  std::vector<CellDots> cells(Words, CellDots{});
  const std::uint8_t* bitmap = data + HeaderSize;
  const std::uint8_t* dots = bitmap + BitmapSize;
  const std::uint8_t* end = data + size;
  for (std::size_t w = 0; w < Words; ++w) {
    if (!(bitmap[w / 8] >> (w % 8) & 1)) continue;
    if (end - dots < static_cast<std::ptrdiff_t>(sizeof(CellDots))) {
      error = "the packed font is cut short";
      return false;
    }
    std::memcpy(cells[w].data(), dots, sizeof(CellDots));
    dots += sizeof(CellDots);
  }
  if (dots != end) {
    error = "the packed font has bytes after its last glyph";
    return false;
  }
  cells_ = std::move(cells);
  has_fallback_ = (data[sizeof Magic + 1] & HadFallback) != 0;
  return true;
}

} // namespace host
