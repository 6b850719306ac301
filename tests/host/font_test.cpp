// Loading the fonts: missing files are named, damaged files are refused without reading
// outside what was read.
#include "headless_run.h"
#include "host/font.h"
#include "host/headless.h"
#include "host/pcf_font.h"
#include "support/temp_dir.h"
#include "test_guest.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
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

} // namespace
