/*
 * Turns a PCF font file into finished 16 x 16 glyph cells and a table from character code to glyph
 * number. Load unpacks the file into memory and runs the readers in a fixed order: the table of
 * contents gives the offsets, the metrics give each glyph's box, the ascent gives the baseline,
 * and the bitmaps need both. The encodings come last, because their glyph numbers are checked
 * against the glyph count. All readers share one Bytes, whose failure mark stays set once a read
 * falls outside the data. Results are built in locals and moved into the font only when every step
 * succeeded.
 */
#include "host/pcf_font.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <zlib.h>

namespace host {
namespace {

// Table types of the table of contents.
constexpr std::uint32_t TableAccelerators = 1u << 1;
constexpr std::uint32_t TableMetrics = 1u << 2;
constexpr std::uint32_t TableBitmaps = 1u << 3;
constexpr std::uint32_t TableEncodings = 1u << 5;
constexpr std::uint32_t TableBdfAccelerators = 1u << 8;

// Format word of a table: glyph row padding, byte and bit order, scan unit; the high part says
// whether metrics are compressed.
constexpr std::uint32_t FormatPadMask = 0x3;
constexpr std::uint32_t FormatBigEndian = 1u << 2;
constexpr std::uint32_t FormatMsbFirst = 1u << 3;
constexpr std::uint32_t FormatCompressedMetrics = 0x100;
constexpr std::uint32_t FormatKindMask = 0xFFFFFF00;

constexpr std::size_t MaxFileBytes = 64u << 20; // the largest font here is a few MiB

// gzread passes a file without a gzip header through unchanged, so plain and compressed fonts take
// the same path.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& data, std::string& error) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) {
    error = std::strerror(errno ? errno : ENOENT);
    return false;
  }
  std::uint8_t buffer[1 << 16];
  for (;;) {
    int n = gzread(f, buffer, sizeof buffer);
    if (n < 0) {
      int code = 0;
      // The message belongs to f, so it is copied into error before gzclose.
      error = gzerror(f, &code);
      gzclose(f);
      return false;
    }
    if (n == 0) break;
    // The limit counts unpacked bytes, so a small file that expands enormously is stopped too.
    if (data.size() + static_cast<std::size_t>(n) > MaxFileBytes) {
      error = "file too large for a font";
      gzclose(f);
      return false;
    }
    data.insert(data.end(), buffer, buffer + n);
  }
  gzclose(f);
  return true;
}

// Bounds-checked reads; the first read outside the data marks the whole parse failed.
class Bytes {
public:
  explicit Bytes(const std::vector<std::uint8_t>& data) : data_(data) {}

  // Subtracts rather than adding at + count, which could wrap; the first test keeps the
  // subtraction from wrapping. With 10 bytes, at 8 and count 4, 4 <= 2 fails.
  bool Has(std::size_t at, std::size_t count) const {
    return at <= data_.size() && count <= data_.size() - at;
  }
  std::uint8_t U8(std::size_t at) {
    if (!Has(at, 1)) return Fail();
    return data_[at];
  }
  std::uint32_t U16(std::size_t at, bool big) {
    if (!Has(at, 2)) return Fail();
    std::uint32_t a = data_[at], b = data_[at + 1];
    return big ? (a << 8 | b) : (b << 8 | a);
  }
  // The cast through 16 bits restores the sign: 0xFFFE becomes -2.
  std::int32_t S16(std::size_t at, bool big) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(at, big)));
  }
  std::uint32_t U32(std::size_t at, bool big) {
    if (!Has(at, 4)) return Fail();
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint32_t b = data_[at + (big ? i : 3 - i)];
      v = v << 8 | b;
    }
    return v;
  }
  bool ok() const { return ok_; }

private:
  // Returns 0 so that a reader can make several reads and test ok() once after them; until then
  // the values may be made up.
  std::uint8_t Fail() {
    ok_ = false;
    return 0;
  }
  const std::vector<std::uint8_t>& data_;
  bool ok_ = true;
};

struct Table {
  std::uint32_t format = 0;
  std::size_t offset = 0;
  std::size_t size = 0;
  bool present = false;
};

// Dots relative to the glyph's origin on the baseline: the width is right - left, the height
// ascent + descent. Any of them may be negative.
struct Metrics {
  int left = 0, right = 0, ascent = 0, descent = 0;
};

struct Tables {
  Table metrics, bitmaps, encodings, accel, bdf_accel;
};

// Each reader below returns nullptr, or what was wrong with its table.

const char* ReadTableOfContents(Bytes& in, std::size_t file_size, Tables& tables) {
  std::uint32_t table_count = in.U32(4, false);
  if (table_count > 64) return "table of contents";
  for (std::uint32_t i = 0; i < table_count; ++i) {
    // Entries of 16 bytes follow the 4-byte magic and the 4-byte count, so entry 2 starts at 40.
    std::size_t at = 8 + i * 16;
    std::uint32_t type = in.U32(at, false);
    // Each entry: type, format, size, offset.
    Table t{in.U32(at + 4, false), in.U32(at + 12, false), in.U32(at + 8, false), true};
    // The offset must be tested before file_size - t.offset is formed below, or that would wrap.
    if (!in.ok() || t.offset > file_size) return "table of contents";
    // Real files may claim a little more for their last table than they hold; every read is
    // checked anyway, so the claim is cut to the file.
    t.size = std::min(t.size, file_size - t.offset);
    // Room for the format word, which the readers fetch first.
    if (t.size < 4) return "table of contents";
    // If a type occurs twice, the later entry wins; other types are ignored.
    if (type == TableMetrics) tables.metrics = t;
    if (type == TableBitmaps) tables.bitmaps = t;
    if (type == TableEncodings) tables.encodings = t;
    if (type == TableAccelerators) tables.accel = t;
    if (type == TableBdfAccelerators) tables.bdf_accel = t;
  }
  if (!tables.metrics.present || !tables.bitmaps.present || !tables.encodings.present)
    return "a table is missing";
  return nullptr;
}

// One per glyph.
const char* ReadMetrics(Bytes& in, const Table& table, std::vector<Metrics>& metrics) {
  std::size_t at = table.offset;
  // The format word is little-endian in every table; its byte order bit governs only what follows
  // it.
  std::uint32_t format = in.U32(at, false);
  bool big = format & FormatBigEndian;
  bool compressed = (format & FormatKindMask) == FormatCompressedMetrics;
  std::size_t count = compressed ? in.U16(at + 4, big) : in.U32(at + 4, big);
  std::size_t first = at + (compressed ? 6 : 8), each = compressed ? 5 : 12;
  // The cap on count comes before the products, so they stay small, and it bounds the resize
  // below.
  if (!in.ok() || count > 0x10000 || !in.Has(first, count * each) ||
      first + count * each > table.offset + table.size)
    return "metrics";
  metrics.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t p = first + i * each;
    Metrics& m = metrics[i];
    if (compressed) {
      // Compressed metrics are bytes offset by 0x80, so 0x7E means -2. The byte at p + 2 is the
      // advance width, which a fixed cell does not need.
      m.left = in.U8(p) - 0x80;
      m.right = in.U8(p + 1) - 0x80;
      m.ascent = in.U8(p + 3) - 0x80;
      m.descent = in.U8(p + 4) - 0x80;
    } else {
      m.left = in.S16(p, big);
      m.right = in.S16(p + 2, big);
      m.ascent = in.S16(p + 6, big);
      m.descent = in.S16(p + 8, big);
    }
  }
  return nullptr;
}

// The font's ascent, where the baseline sits in the cell: from the accelerators, or else the
// tallest glyph's.
int ReadAscent(Bytes& in, const Tables& tables, const std::vector<Metrics>& metrics) {
  int ascent = -1;
  const Table& accel = tables.bdf_accel.present ? tables.bdf_accel : tables.accel;
  if (accel.present && accel.size >= 20) {
    std::uint32_t format = in.U32(accel.offset, false);
    ascent = static_cast<int>(in.U32(accel.offset + 12, format & FormatBigEndian));
  }
  // An ascent outside the cell is not believed. If the read itself failed, ascent is 0 here and
  // ReadBitmaps reports the failure, since the mark stays set.
  if (ascent < 0 || ascent > 16) {
    ascent = 0;
    for (const Metrics& m : metrics) ascent = std::max(ascent, m.ascent);
  }
  return ascent;
}

// Each glyph placed in its 16 x 16 cell now: lookups later cost nothing.
const char* ReadBitmaps(Bytes& in, const Table& table, const std::vector<Metrics>& metrics,
                        int ascent, std::vector<GlyphRows>& glyphs) {
  std::size_t at = table.offset;
  std::uint32_t format = in.U32(at, false);
  bool big = format & FormatBigEndian;
  std::size_t count = in.U32(at + 4, big);
  // Metrics and bitmaps are matched by index, so the counts must agree; this also puts the cap
  // from ReadMetrics on count.
  if (!in.ok() || count != metrics.size()) return "bitmaps";
  std::size_t offsets_at = at + 8;
  std::size_t sizes_at = offsets_at + count * 4;
  std::size_t data_at = sizes_at + 16;
  // Four sizes are stored, one for each possible row padding; the low format bits pick the one
  // that applies.
  std::size_t data_size = in.U32(sizes_at + 4 * (format & FormatPadMask), big);
  std::size_t table_end = table.offset + table.size;
  if (!in.ok() || data_at > table_end || data_size > table_end - data_at) return "bitmaps";
  std::size_t pad = std::size_t{1} << (format & FormatPadMask);
  std::size_t unit = std::size_t{1} << ((format >> 4) & 3);
  // When byte order and bit order differ, the bytes of each scan unit lie in reverse.
  bool swap_bytes = ((format & FormatBigEndian) != 0) != ((format & FormatMsbFirst) != 0);
  bool msb_first = format & FormatMsbFirst;
  glyphs.assign(count, GlyphRows{});
  for (std::size_t i = 0; i < count; ++i) {
    const Metrics& m = metrics[i];
    int width = m.right - m.left, rows = m.ascent + m.descent;
    if (width <= 0 || rows <= 0) continue; // a blank glyph
    if (width > 64 || rows > 64) return "glyph size";
    std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    // Rounds the row up to the padding: 9 dots need 2 bytes, which become 4 with a pad of 4.
    row_bytes = (row_bytes + pad - 1) / pad * pad;
    std::size_t glyph_at = in.U32(offsets_at + i * 4, big);
    if (!in.ok() || glyph_at > data_size || rows * row_bytes > data_size - glyph_at)
      return "glyph offset";
    for (int r = 0; r < rows; ++r) {
      // Lines the baselines up: with a font ascent of 14 and a glyph ascent of 12, the glyph's
      // first row lands on row 2. Dots outside the cell are cut off, not treated as errors.
      int y = ascent - m.ascent + r;
      if (y < 0 || y >= 16) continue;
      std::uint16_t line = 0;
      for (int c = 0; c < width; ++c) {
        int x = m.left + c;
        if (x < 0 || x >= 16) continue;
        std::size_t k = static_cast<std::size_t>(c) / 8;
        // Mirrors the index within its unit: with a unit of 4, byte 0 becomes 3 and byte 5 becomes
        // 6.
        if (swap_bytes) k = k / unit * unit + (unit - 1 - k % unit);
        std::uint8_t b = in.U8(data_at + glyph_at + r * row_bytes + k);
        int bit = msb_first ? 7 - c % 8 : c % 8;
        if (b >> bit & 1) line |= static_cast<std::uint16_t>(0x8000u >> x);
      }
      glyphs[i][y] = line;
    }
  }
  if (!in.ok()) return "bitmaps";
  return nullptr;
}

// The maxima start below the minima, so the range is empty until a table is read.
struct Encodings {
  int min_byte1 = 0, max_byte1 = -1, min_byte2 = 0, max_byte2 = -1;
  std::vector<std::uint16_t> index; // encoding -> glyph; 0xFFFF none
};

// Byte1 and byte2 ranges, then a glyph number for every code in them.
const char* ReadEncodings(Bytes& in, const Table& table, std::size_t glyph_count, Encodings& e) {
  std::size_t at = table.offset;
  std::uint32_t format = in.U32(at, false);
  bool big = format & FormatBigEndian;
  e.min_byte2 = in.S16(at + 4, big);
  e.max_byte2 = in.S16(at + 6, big);
  e.min_byte1 = in.S16(at + 8, big);
  e.max_byte1 = in.S16(at + 10, big);
  if (!in.ok() || e.min_byte2 < 0 || e.max_byte2 > 255 || e.min_byte2 > e.max_byte2 ||
      e.min_byte1 < 0 || e.max_byte1 > 255 || e.min_byte1 > e.max_byte1)
    return "encodings";
  std::size_t count = static_cast<std::size_t>(e.max_byte2 - e.min_byte2 + 1) *
                      static_cast<std::size_t>(e.max_byte1 - e.min_byte1 + 1);
  // Skips the format word, the four bounds and the default character, which is not used: a code
  // without a glyph is reported as such.
  std::size_t first = at + 14;
  if (!in.Has(first, count * 2) || first + count * 2 > table.offset + table.size)
    return "encodings";
  e.index.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t g = in.U16(first + i * 2, big);
    // A number past the last glyph becomes "none", so Glyph can index glyphs_ without a check of
    // its own.
    e.index[i] = g < glyph_count ? static_cast<std::uint16_t>(g) : 0xFFFF;
  }
  return nullptr;
}

} // namespace

bool PcfFont::Load(const std::string& path, std::string& error) {
  *this = PcfFont();
  std::vector<std::uint8_t> data;
  std::string cause;
  if (!ReadWhole(path, data, cause)) {
    error = path + ": " + cause;
    return false;
  }
  Bytes in(data);
  Tables tables;
  std::vector<Metrics> metrics;
  std::vector<GlyphRows> glyphs;
  Encodings encodings;
  const char* wrong = nullptr;
  // The octal escape ends before the f, so the literal starts with the four bytes 01 66 63 70. The
  // size test must come first, as memcmp reads four bytes.
  if (data.size() < 8 || std::memcmp(data.data(), "\1fcp", 4) != 0) wrong = "no PCF header";
  if (!wrong) wrong = ReadTableOfContents(in, data.size(), tables);
  if (!wrong) wrong = ReadMetrics(in, tables.metrics, metrics);
  int ascent = wrong ? 0 : ReadAscent(in, tables, metrics);
  if (!wrong) wrong = ReadBitmaps(in, tables.bitmaps, metrics, ascent, glyphs);
  if (!wrong) wrong = ReadEncodings(in, tables.encodings, glyphs.size(), encodings);
  if (wrong) {
    error = path + ": not a usable PCF font (" + wrong + ")";
    return false;
  }
  glyphs_ = std::move(glyphs);
  index_ = std::move(encodings.index);
  min_byte1_ = encodings.min_byte1;
  max_byte1_ = encodings.max_byte1;
  min_byte2_ = encodings.min_byte2;
  max_byte2_ = encodings.max_byte2;
  ascent_ = ascent;
  return true;
}

// Byte1 selects a row of the table and byte2 the place in it: with both minima 0x21 and byte2 up
// to 0x7E, code 0x2422 is entry 3 * 94 + 1 = 283. In an empty font the range test refuses every
// code before index_ is touched. On false, out is left alone.
bool PcfFont::Glyph(std::uint16_t code, GlyphRows& out) const {
  int b1 = code >> 8, b2 = code & 0xFF;
  if (b1 < min_byte1_ || b1 > max_byte1_ || b2 < min_byte2_ || b2 > max_byte2_) return false;
  std::size_t i = static_cast<std::size_t>(b1 - min_byte1_) * (max_byte2_ - min_byte2_ + 1) +
                  static_cast<std::size_t>(b2 - min_byte2_);
  std::uint16_t g = index_[i];
  if (g == 0xFFFF) return false;
  out = glyphs_[g];
  return true;
}

} // namespace host
