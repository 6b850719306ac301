#include "host/font.h"

#include "host/box_drawing.h"
#include "host/one_cell_glyphs.h"
#include "host/pcf_font.h"
#include "pc98/text_cells.h"
#include "text/unicode.h"

#include <cstdlib>
#include <filesystem>

namespace host {
namespace {

constexpr const char* HalfWidthFile = "shnm8x16r.pcf.gz";
constexpr const char* FullWidthFile = "shnmk16.pcf.gz";
constexpr const char* FallbackFile = "f16.pcf.gz";
constexpr const char* HalfFallbackFile = "h16.pcf.gz";
constexpr const char* FallbackPackage = "xfonts-efont-unicode";

// The first of the directories that has an entry of that name, whatever it is.
std::string FindFile(const std::vector<std::string>& directories, const char* name) {
  for (const std::string& dir : directories) {
    std::filesystem::path path = std::filesystem::path(dir) / name;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path.string();
  }
  return {};
}

// Empty for a regular file, else what the entry is instead: a font is read from files only.
std::string NotAFontFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (fs::is_regular_file(st)) return {};
  const char* what = fs::is_directory(st)                                 ? "a directory"
                     : fs::is_fifo(st)                                    ? "a FIFO"
                     : fs::is_character_file(st) || fs::is_block_file(st) ? "a device"
                                                                          : "not a file";
  return "the font file " + path + " is " + what + ", not a font file";
}

std::string MissingMessage(const std::vector<std::string>& directories, const char* name) {
  std::string where;
  for (const std::string& dir : directories) where += (where.empty() ? "" : ", ") + dir;
  return std::string("the font file ") + name + " is missing (looked in " + where +
         "); install the xfonts-shinonome package, or set " + FontDirVariable +
         " to the folder that holds " + HalfWidthFile + " and " + FullWidthFile;
}

CellDots LeftHalf(const GlyphRows& g) {
  CellDots d{};
  for (int r = 0; r < 16; ++r) d[r] = static_cast<std::uint8_t>(g[r] >> 8);
  return d;
}

CellDots RightHalf(const GlyphRows& g) {
  CellDots d{};
  for (int r = 0; r < 16; ++r) d[r] = static_cast<std::uint8_t>(g[r] & 0xFF);
  return d;
}

// The ANK codes whose glyph comes from the Unicode half-width font: the pictures of the control
// codes, and the characters whose glyph the JIS X 0201 font has otherwise (its solid bar at
// 7Ch, its overline at 7Eh) or not at all.
char32_t AnkFromUnicodeFont(std::uint8_t code) {
  if (code >= 0x01 && code <= 0x1B) return 0x2400 + code; // ␁ to ␛
  if (code == 0x7C) return 0x00A6;                        // the broken bar
  if (code == 0x7E) return 0x007E;                        // the tilde
  if ((code >= 0x1C && code <= 0x1F) || (code >= 0xE8 && code <= 0xED) || code == 0xFC)
    return text::AnkToUnicode(code); // arrows, suits and circles, the backslash
  return 0;
}

class Builder {
public:
  Builder(const PcfFont& half, const PcfFont& full, const PcfFont* fallback,
          const PcfFont* half_fallback)
      : half_(half), full_(full), fallback_(fallback), half_fallback_(half_fallback) {}

  // An ANK code: the font's glyph for the printable codes, drawn pieces for the graphic ones.
  CellDots Ank(std::uint8_t code) const {
    GlyphRows g{};
    if (char32_t cp = AnkFromUnicodeFont(code))
      return half_fallback_ && half_fallback_->Glyph(static_cast<std::uint16_t>(cp), g)
                 ? LeftHalf(g)
                 : CellDots{};
    bool graphic = (code >= 0x80 && code <= 0x9F) || code >= 0xE0;
    if (graphic) {
      char32_t cp = text::AnkToUnicode(code);
      if (cp && (DrawShape(cp, BoxFace::Ank, g) || DrawOneCellGlyph(cp, half_, g)))
        return LeftHalf(g);
      return {};
    }
    if (code < 0x20 || !half_.Glyph(code, g)) return {};
    return LeftHalf(g);
  }

  // A half-width JIS code (rows 9 to 11): the ANK glyph of the same character, a drawn box
  // piece or one-cell glyph, or the Unicode half-width font's.
  CellDots Narrow(std::uint16_t jis) const {
    char32_t cp = text::JisToUnicode(jis);
    if (cp == 0 || cp == 0x20) return {};
    std::uint8_t sjis[2];
    if (text::UnicodeToSjis(cp, sjis) == 1) return Ank(sjis[0]);
    GlyphRows g{};
    if (DrawShape(cp, BoxFace::Half, g) || DrawOneCellGlyph(cp, half_, g)) return LeftHalf(g);
    if (half_fallback_ && cp <= 0xFFFF && half_fallback_->Glyph(static_cast<std::uint16_t>(cp), g))
      return LeftHalf(g);
    return {};
  }

  // A full-width JIS code, both halves. JIS row 8 is drawn as NEC row 12 is, so that frames of
  // either join.
  bool Wide(std::uint16_t jis, GlyphRows& g) const {
    int row = (jis >> 8) - 0x20;
    char32_t cp = text::JisToUnicode(jis);
    if (row == 12 || row == 8) return cp != 0 && DrawShape(cp, BoxFace::Full, g);
    if (full_.Glyph(jis, g)) return true;
    return fallback_ && cp != 0 && cp <= 0xFFFF &&
           fallback_->Glyph(static_cast<std::uint16_t>(cp), g);
  }

private:
  const PcfFont& half_;
  const PcfFont& full_;
  const PcfFont* fallback_;
  const PcfFont* half_fallback_;
};

} // namespace

std::vector<std::string> Font::SearchDirectories() {
  const char* dir = std::getenv(FontDirVariable);
  return {dir && *dir ? dir : SystemFontDir};
}

bool Font::Load(const std::vector<std::string>& directories, std::string& error) {
  cells_.clear();
  has_fallback_ = false;
  PcfFont half, full, fallback;
  for (auto [name, font] : {std::pair{HalfWidthFile, &half}, std::pair{FullWidthFile, &full}}) {
    std::string path = FindFile(directories, name);
    if (path.empty()) {
      error = MissingMessage(directories, name);
      return false;
    }
    if (error = NotAFontFile(path); !error.empty()) return false;
    if (!font->Load(path, error)) return false;
  }
  // The Unicode fonts only add glyphs; a damaged or absent one is left out, and said once.
  PcfFont half_fallback;
  std::string missing;
  auto optional = [&](const char* name, const char* holds, PcfFont& font) {
    std::string path = FindFile(directories, name), ignored;
    if (!path.empty() && NotAFontFile(path).empty() && font.Load(path, ignored)) return true;
    missing += std::string(missing.empty() ? "" : " and ") + name + " (" + holds + ")";
    return false;
  };
  has_fallback_ =
      optional(FallbackFile, "NEC row 13, \u2460 and the like, and rows 89 to 92", fallback);
  bool has_half_fallback =
      optional(HalfFallbackFile, "some ANK pictures and NEC row 11 marks", half_fallback);
  notice_.clear();
  if (!missing.empty()) {
    std::string where;
    for (const std::string& dir : directories) where += (where.empty() ? "" : ", ") + dir;
    notice_ = "cannot read the font file " + missing + " (looked in " + where +
              "); those characters are drawn blank. Install the " + FallbackPackage +
              " package, or set " + FontDirVariable + " to the folder that holds it";
  }

  Builder builder(half, full, has_fallback_ ? &fallback : nullptr,
                  has_half_fallback ? &half_fallback : nullptr);
  cells_.assign(0x10000, CellDots{});
  for (int code = 0; code < 0x100; ++code)
    cells_[code] = builder.Ank(static_cast<std::uint8_t>(code));
  for (int row = 1; row <= 94; ++row) {
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      auto jis = static_cast<std::uint16_t>((row + 0x20) << 8 | j2);
      int left = j2 << 8 | row, right = left | 0x80;
      if (pc98::IsNarrowJisRow(row)) {
        // One cell; a copy in a second cell repeats the glyph, as the hardware shows it.
        cells_[left] = cells_[right] = builder.Narrow(jis);
        continue;
      }
      GlyphRows g{};
      if (!builder.Wide(jis, g)) continue;
      cells_[left] = LeftHalf(g);
      cells_[right] = RightHalf(g);
    }
  }
  return true;
}

} // namespace host
