// The PC-98's character generator, made from Debian's 16-dot bitmap fonts: for every text
// cell word, the 8 x 16 dots the cell shows.
//
//   shnm8x16r.pcf.gz  half-width (ANK) glyphs, by byte; also NEC rows 9 and 10, which repeat
//                     the ANK characters in one cell
//   shnmk16.pcf.gz    full-width glyphs, by JIS code
//   f16.pcf.gz        by Unicode, from xfonts-efont-unicode: NEC row 13 (circled numbers and
//                     the like), rows 89 to 92 and any JIS code the full-width font lacks
//   h16.pcf.gz        by Unicode, from the same package: the ANK pictures of the control codes
//                     01h-1Bh, the arrows 1Ch-1Fh, the suits and circles E8h-EDh, the backslash
//                     FCh, the broken bar 7Ch and the tilde 7Eh (where the JIS X 0201 font has a
//                     solid bar and an overline), and row 11's quotes and dash
//
// NEC row 12 and JIS row 8 (full-width box drawing), row 11 (half-width box drawing) and the
// ANK graphic codes 80h-9Fh and E0h-FFh are drawn by host/box_drawing.h; the ANK 円 to 秒, the
// one-cell kana of row 10 and row 11's brackets by host/one_cell_glyphs.h. Blank: ANK 00h,
// F8h-FBh and FDh-FFh, as on the machine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Rows top to bottom, bit 7 the leftmost dot.
using CellDots = std::array<std::uint8_t, 16>;

inline constexpr const char* FontDirVariable = "PC98_FONT_DIR";
inline constexpr const char* SystemFontDir = "/usr/share/fonts/X11/misc";

class Font {
public:
  // Where the files are looked for: PC98_FONT_DIR when set, else Debian's folder.
  static std::vector<std::string> SearchDirectories();

  // Reads the fonts from the first of `directories` holding each file. On failure returns
  // false with a message naming the file, where it was looked for and PC98_FONT_DIR.
  bool Load(std::string& error) { return Load(SearchDirectories(), error); }
  bool Load(const std::vector<std::string>& directories, std::string& error);

  // The dots of a text cell word as the PC-98 stores it: ANK 00cch, the left (j1 - 20h | j2
  // << 8) or right (the same | 80h) half of a full-width character, or a half-width JIS code.
  const CellDots& Cell(std::uint16_t word) const { return cells_[word]; }

  bool HasFallback() const { return has_fallback_; }
  // Empty, or what the missing optional files leave blank and which package gives them: for
  // the program to say once.
  const std::string& Notice() const { return notice_; }

  // The compact form for hosts that cannot read the font files (the web build): a bitmap of the
  // cell words that show any dot, then those words' dots in order (host/font_pack.cpp). Unpack
  // takes no word beyond what the data holds; on a damaged pack it returns false with a message.
  std::vector<std::uint8_t> Pack() const;
  bool Unpack(const std::uint8_t* data, std::size_t size, std::string& error);

private:
  std::vector<CellDots> cells_; // one per word, built when loaded
  bool has_fallback_ = false;
  std::string notice_;
};

} // namespace host
