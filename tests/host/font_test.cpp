// Loading the fonts: missing files are named, damaged files are refused without reading
// outside what was read.
#include "headless_run.h"
#include "host/font.h"
#include "host/headless.h"
#include "host/pcf_font.h"
#include "pc98/text_cells.h"
#include "support/temp_dir.h"
#include "test_guest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using testing_support::TempDir;

std::string Unpacked(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  std::string data;
  char buffer[4096];
  for (int n; f && (n = gzread(f, buffer, sizeof buffer)) > 0;) data.append(buffer, n);
  if (f) gzclose(f);
  return data;
}

TEST(Font, AMissingFileIsNamedWithWhereToPutIt) {
  TempDir dir;
  host::Font font;
  std::string error;
  EXPECT_FALSE(font.Load({dir.Path().string()}, error));
  for (const std::string& part : {std::string("shnm8x16r.pcf.gz"), dir.Path().string(),
                                  std::string("PC98_FONT_DIR"), std::string("xfonts-shinonome")})
    EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;
}

TEST(Font, AnEntryThatIsNoFileIsCalledWhatItIs) {
  TempDir dir;
  const std::string half = dir.File("shnm8x16r.pcf.gz");
  struct {
    const char* what;
    std::function<bool()> make;
  } cases[] = {
      {"a directory", [&] { return std::filesystem::create_directory(half); }},
      {"a FIFO", [&] { return ::mkfifo(half.c_str(), 0600) == 0; }},
      // A link to a private node of the null device, never the system's own.
      {"a device",
       [&] {
         return ::geteuid() == 0 &&
                ::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                ::symlink("null", half.c_str()) == 0;
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(half);
    if (!c.make()) continue; // a device node needs root
    host::Font font;
    std::string error;
    EXPECT_FALSE(font.Load({dir.Path().string()}, error));
    EXPECT_EQ(error, "the font file " + half + " is " + c.what + ", not a font file");
  }
}

TEST(Font, DamagedFilesAreRefusedCleanly) {
  std::string data = Unpacked(std::string(host::SystemFontDir) + "/shnm8x16r.pcf.gz");
  ASSERT_GT(data.size(), 1000u);
  TempDir dir;
  const std::string path = dir.File("font.pcf");
  auto load = [&](const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    host::PcfFont font;
    std::string error;
    bool ok = font.Load(path, error);
    host::GlyphRows g;
    for (int code = 0; code < 0x100; ++code) font.Glyph(static_cast<std::uint16_t>(code), g);
    return ok;
  };
  ASSERT_TRUE(load(data));
  for (std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{8}, std::size_t{100},
                          data.size() / 3, data.size() / 2})
    EXPECT_FALSE(load(data.substr(0, cut))) << "cut at " << cut;
  // Bytes overwritten all over the file: loaded or refused, never a read out of bounds (the
  // sanitizer build checks that).
  std::uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = data;
    for (int i = 0; i < 4; ++i) {
      seed = seed * 1103515245u + 12345u;
      std::size_t at =
          (seed >> 8) % std::min<std::size_t>(bytes.size(), round % 2 ? 256 : 1u << 30);
      bytes[at] = static_cast<char>(seed >> 24 | 0x80);
    }
    load(bytes);
  }
}

// A headless run that writes only text and state never touches the font; one that writes a
// picture needs it and says which file is missing.
// The packed form gives back every cell word's dots; a pack that is cut, padded or not one at
// all is refused and leaves the font as it was.
TEST(Font, PackedFormGivesBackEveryCell) {
  host::Font font;
  std::string error;
  ASSERT_TRUE(font.Load(error)) << error;
  const std::vector<std::uint8_t> pack = font.Pack();
  host::Font unpacked;
  ASSERT_TRUE(unpacked.Unpack(pack.data(), pack.size(), error)) << error;
  for (int word = 0; word < 0x10000; ++word)
    ASSERT_EQ(unpacked.Cell(static_cast<std::uint16_t>(word)),
              font.Cell(static_cast<std::uint16_t>(word)))
        << std::hex << word;
  EXPECT_EQ(unpacked.HasFallback(), font.HasFallback());

  std::vector<std::uint8_t> padded = pack, wrong = pack;
  padded.push_back(0);
  wrong[0] = 'X';
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } bad[] = {
      {"empty", {}},
      {"header alone", {pack.begin(), pack.begin() + 6}},
      {"cut in the glyphs", {pack.begin(), pack.end() - 1}},
      {"a byte too many", padded},
      {"another magic", wrong},
  };
  for (const auto& b : bad) {
    EXPECT_FALSE(unpacked.Unpack(b.bytes.data(), b.bytes.size(), error)) << b.what;
    EXPECT_EQ(unpacked.Cell('A'), font.Cell('A')) << b.what;
  }
}

TEST(Font, OnlyAPictureDumpNeedsTheFont) {
  TempDir fonts, out;
  setenv(host::FontDirVariable, fonts.Path().c_str(), 1);
  std::ostringstream text_messages, png_messages;
  int text_status = test_host::RunHeadless("run\ntext " + out.File("t") + "\nstate " +
                                               out.File("s") + "\ntap ESC\ntap ESC\nrun\n",
                                           &test_guest::Screens, text_messages);
  int png_status = test_host::RunHeadless("run\npng " + out.File("p") + "\n", &test_guest::Screens,
                                          png_messages);
  unsetenv(host::FontDirVariable);
  EXPECT_EQ(text_status, 7) << text_messages.str();
  EXPECT_EQ(png_status, 1);
  EXPECT_NE(png_messages.str().find("shnm8x16r.pcf.gz"), std::string::npos) << png_messages.str();
}

// The glyphs the character ROM has that the fonts alone leave blank, each drawn: the ANK
// pictures of the control codes, arrows, suits and circles, units and the backslash, the
// one-cell kana of NEC row 10 and the quotes and brackets of row 11.
TEST(Font, EveryGlyphOfTheRomIsDrawn) {
  host::Font font;
  std::string error;
  ASSERT_TRUE(font.Load(error)) << error;
  ASSERT_EQ(font.Notice(), "") << "xfonts-efont-unicode is set up with the others";
  auto blank = [&](std::uint16_t word) {
    for (std::uint8_t row : font.Cell(word))
      if (row) return false;
    return true;
  };
  struct Range {
    const char* what;
    std::uint16_t first, last; // cell words
    int step;
  };
  const Range ranges[] = {
      {"ANK control pictures", 0x01, 0x1B, 1},  {"ANK arrows", 0x1C, 0x1F, 1},
      {"ANK suits and circles", 0xE8, 0xED, 1}, {"ANK units", 0xF1, 0xF7, 1},
      {"ANK backslash", 0xFC, 0xFC, 1},         {"row 10 kana", 0x600A, 0x7E0A, 0x100},
      {"row 11 quotes", 0x220B, 0x230B, 0x100}, {"row 11 marks", 0x700B, 0x7E0B, 0x100},
  };
  for (const Range& r : ranges)
    for (int word = r.first; word <= r.last; word += r.step)
      EXPECT_FALSE(blank(static_cast<std::uint16_t>(word))) << r.what << " " << std::hex << word;
  // Blank as on the machine.
  for (std::uint16_t word : {0x00, 0xF8, 0xFB, 0xFD, 0xFF})
    EXPECT_TRUE(blank(word)) << std::hex << word;
  // A broken bar at 7Ch: a gap in its middle; at 7Eh the tilde, not the overline of row 0.
  const host::CellDots& bar = font.Cell(0x7C);
  int gaps = 0;
  for (int y = 4; y < 13; ++y) gaps += bar[y] == 0;
  EXPECT_GT(gaps, 0);
  EXPECT_EQ(font.Cell(0x7E)[0], 0);
  EXPECT_FALSE(blank(0x7E));
}

// Without the Unicode fonts the programs still run; what those fonts give is blank, and the
// notice says which file and package, once a run.
TEST(Font, MissingUnicodeFontsAreToldOnce) {
  TempDir fonts, out;
  for (const char* name : {"shnm8x16r.pcf.gz", "shnmk16.pcf.gz"})
    std::filesystem::copy_file(std::string(host::SystemFontDir) + "/" + name, fonts.File(name));
  host::Font font;
  std::string error;
  ASSERT_TRUE(font.Load({fonts.Path().string()}, error)) << error;
  for (const std::string& part :
       {std::string("f16.pcf.gz"), std::string("h16.pcf.gz"), std::string("xfonts-efont-unicode"),
        std::string("NEC row 13"), fonts.Path().string()})
    EXPECT_NE(font.Notice().find(part), std::string::npos) << part << " in: " << font.Notice();
  pc98::CellPair circled_one = pc98::JisCells(0x2D21);
  for (std::uint8_t row : font.Cell(circled_one.left)) EXPECT_EQ(row, 0);

  setenv(host::FontDirVariable, fonts.Path().c_str(), 1);
  std::ostringstream messages;
  test_host::RunHeadless("run\npng " + out.File("a.png") + "\npng " + out.File("b.png") +
                             "\ntap ESC\ntap ESC\nrun\n",
                         &test_guest::Screens, messages);
  unsetenv(host::FontDirVariable);
  std::string said = messages.str();
  std::size_t first = said.find("xfonts-efont-unicode");
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find("xfonts-efont-unicode", first + 1), std::string::npos) << said;
}

} // namespace
