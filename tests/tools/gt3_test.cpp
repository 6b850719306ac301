// The picture tool: files it writes are read back by the game's own rule, and the command line
// refuses what the game could not show.
#include "dos/stdio.h"
#include "support/temp_dir.h"
#include "tools/gt3/cli.h"
#include "tools/gt3/gt3_format.h"
#include "tools/gt3/png_io.h"
#include "tools/gt3/quantize.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gt3::GameHeight;
using gt3::GameWidth;

using testing_support::TempDir;

// Every colour of the palette in an irregular pattern, so a slip of one bit or one byte in
// any plane shows. first_byte fixes the top-left 8 pixels' bits of the first plane.
gt3::IndexImage Pattern(int width, int height, std::uint8_t first_byte) {
  gt3::IndexImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  std::uint32_t seed = 12345;
  for (auto& p : image.pixels) {
    seed = seed * 1103515245 + 12345;
    p = static_cast<std::uint8_t>((seed >> 16) & 0x0F);
  }
  for (int x = 0; x < 8; ++x) {
    const bool bit = first_byte & (0x80 >> x);
    image.At(x, 0) = static_cast<std::uint8_t>((image.At(x, 0) & 0x0E) | (bit ? 1 : 0));
  }
  return image;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun Tool(std::vector<std::string> args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  int status = gt3::RunPictureTool(views, out, err);
  return {status, out.str(), err.str()};
}

// The game's reading: "%d %d" through the DOS streams, then one byte at a time.
struct GameRead {
  int fields = 0, width = 0, height = 0;
  std::vector<std::uint8_t> data;
  bool ends_there = false; // nothing after the data
};

GameRead ReadAsGame(const std::string& path, std::size_t count) {
  GameRead r;
  dos::FILE* f = dos::fopen(path.c_str(), "rb");
  if (!f) return r;
  r.fields = dos::fscanf(f, "%d %d", &r.width, &r.height);
  for (std::size_t i = 0; i < count; ++i)
    r.data.push_back(static_cast<std::uint8_t>(dos::fgetc(f)));
  r.ends_there = dos::fgetc(f) == dos::Eof;
  dos::fclose(f);
  return r;
}

TEST(Gt3File, GameReadsExactlyThePlanesWrittenWhateverTheFirstByte) {
  // Digits would join the height; white space, signs, CR, LF and ^Z must pass as plain data.
  const std::uint8_t firsts[] = {0x00, 0x09, 0x0A, 0x0D, 0x1A, 0x20, 0x2B, 0x2D, 0x2F,
                                 0x30, 0x31, 0x35, 0x38, 0x39, 0x3A, 0x7F, 0xB0, 0xFF};
  TempDir dir;
  for (std::uint8_t first : firsts) {
    SCOPED_TRACE(testing::Message() << "first byte 0x" << std::hex << int(first));
    const gt3::IndexImage wanted = Pattern(GameWidth, GameHeight, first);
    const gt3::Encoded file = gt3::EncodeGt3(wanted);
    const std::string path = dir.File("picture.gt3");
    WriteBytes(path, file.bytes);

    const GameRead read = ReadAsGame(path, 54400);
    ASSERT_EQ(read.fields, 2);
    EXPECT_EQ(read.width, GameWidth);
    EXPECT_EQ(read.height, GameHeight);
    EXPECT_TRUE(read.ends_there);
    const std::vector<std::uint8_t> written(file.bytes.end() - 54400, file.bytes.end());
    ASSERT_EQ(read.data, written);
    EXPECT_FALSE(read.data[0] >= '0' && read.data[0] <= '9');

    // The picture the game shows: the one asked for, but for one top-left pixel when the
    // first byte had to change, and that pixel only moves to the neighbouring index.
    const gt3::IndexImage shown = gt3::UnpackPlanes(read.data, GameWidth, GameHeight);
    gt3::IndexImage expected = wanted;
    const bool digit = first >= '0' && first <= '9';
    ASSERT_EQ(file.change.has_value(), digit);
    if (digit) {
      EXPECT_EQ(file.change->y, 0);
      ASSERT_LT(file.change->x, 8);
      EXPECT_EQ(file.change->from, wanted.At(file.change->x, 0));
      EXPECT_EQ(file.change->to, file.change->from ^ 1);
      expected.At(file.change->x, 0) = static_cast<std::uint8_t>(file.change->to);
    }
    EXPECT_EQ(shown.pixels, expected.pixels);

    // The tool's own reader agrees with the game's.
    const gt3::Decoded decoded = gt3::DecodeGt3(file.bytes, GameWidth, GameHeight);
    EXPECT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.missing, 0u);
    EXPECT_EQ(decoded.image.pixels, expected.pixels);
  }
}

TEST(Gt3File, PlaneOrderAndBitOrder) {
  // Index 0b0110 at x = 9 of line 1: bits in the second and third planes, mask 0x40 of byte
  // 35 (line 1, byte column 1); nothing else set.
  gt3::IndexImage image;
  image.width = GameWidth;
  image.height = GameHeight;
  image.pixels.assign(GameWidth * GameHeight, 0);
  image.At(9, 1) = 6;
  const std::vector<std::uint8_t> planes = gt3::PackPlanes(image);
  ASSERT_EQ(planes.size(), 4u * 13600);
  for (std::size_t i = 0; i < planes.size(); ++i) {
    const bool set = i == 13600 + 35 || i == 2 * 13600 + 35;
    EXPECT_EQ(planes[i], set ? 0x40 : 0x00) << "byte " << i;
  }
}

TEST(Gt3File, HeaderFormsTheGameReads) {
  // What the game's "%d %d" makes of headers written by hand or by other tools.
  struct Case {
    std::string header;
    bool ok;
    int width, height;
    std::size_t data_offset;
  };
  const Case cases[] = {
      {"272 400", true, 272, 400, 7},   {"  272\r\n400", true, 272, 400, 10},
      {"272 400\n", true, 272, 400, 7}, {"+272 400", true, 272, 400, 8},
      {"-8 400", true, -8, 400, 6},     {"272", false, 0, 0, 0},
      {"272 x400", false, 0, 0, 0},     {"", false, 0, 0, 0},
      {"\x89PNG", false, 0, 0, 0},      {"99999999999999 400", true, 1000000, 400, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const std::vector<std::uint8_t> bytes(c.header.begin(), c.header.end());
    const auto header = gt3::ReadGt3Header(bytes);
    ASSERT_EQ(header.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);
    EXPECT_EQ(header->data_offset, c.data_offset);
  }
}

TEST(Gt3File, ShortFileReadsAsTheGameDoes) {
  // The game stores 0xFF for every byte past the end: all four planes set is index 15,
  // and where only the first plane's byte is present, 14 or 15 by its bit.
  std::vector<std::uint8_t> bytes = {'2', '7', '2', ' ', '4', '0', '0', 0xAA};
  const gt3::Decoded d = gt3::DecodeGt3(bytes, GameWidth, GameHeight);
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.missing, 54399u);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(d.image.At(x, 0), x % 2 == 0 ? 15 : 14) << x;
  EXPECT_EQ(d.image.At(8, 0), 15);
  EXPECT_EQ(d.image.At(271, 399), 15);
}

TEST(PictureTool, PngThroughGt3ReturnsThePaletteImage) {
  TempDir dir;
  gt3::IndexImage indexes = Pattern(GameWidth, GameHeight, 0x5A);
  const gt3::RgbImage source = gt3::Expand(indexes);
  ASSERT_EQ(gt3::SavePng(dir.File("in.png"), source), "");
  for (const char* dither : {"none", "ordered", "diffusion"}) {
    SCOPED_TRACE(dither);
    const ToolRun to_gt3 = Tool({"--dither", dither, dir.File("in.png"), dir.File("pic.gt3")});
    ASSERT_EQ(to_gt3.status, 0) << to_gt3.err;
    EXPECT_EQ(to_gt3.err, "");
    const ToolRun to_png = Tool({dir.File("pic.gt3"), dir.File("out.png")});
    ASSERT_EQ(to_png.status, 0) << to_png.err;
    gt3::RgbImage back;
    ASSERT_EQ(gt3::LoadPng(dir.File("out.png"), back), "");
    ASSERT_EQ(back.width, GameWidth);
    ASSERT_EQ(back.height, GameHeight);
    EXPECT_TRUE(back.pixels == source.pixels);
  }
}

TEST(PictureTool, OtherSizesAreRefused) {
  struct Case {
    int width, height;
    std::vector<std::string> options;
    std::string found, wanted;
  };
  const std::vector<Case> cases = {
      {271, 400, {}, "271 x 400", "272 x 400"},
      {272, 401, {}, "272 x 401", "272 x 400"},
      {640, 400, {}, "640 x 400", "272 x 400"},
      {1, 1, {}, "1 x 1", "272 x 400"},
      {272, 400, {"--size", "640x200"}, "272 x 400", "640 x 200"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    gt3::RgbImage image;
    image.width = c.width;
    image.height = c.height;
    image.pixels.assign(static_cast<std::size_t>(c.width) * c.height, gt3::PaletteRgb(1));
    ASSERT_EQ(gt3::SavePng(dir.File("in.png"), image), "");
    std::vector<std::string> args = c.options;
    args.push_back(dir.File("in.png"));
    args.push_back(dir.File("out.gt3"));
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.found), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.wanted), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.File("out.gt3")));
  }
}

TEST(PictureTool, OtherSizeOnRequest) {
  TempDir dir;
  const gt3::IndexImage indexes = Pattern(64, 20, 0);
  ASSERT_EQ(gt3::SavePng(dir.File("in.png"), gt3::Expand(indexes)), "");
  ASSERT_EQ(Tool({"--size=64x20", dir.File("in.png"), dir.File("small.gt3")}).status, 0);
  const std::vector<std::uint8_t> bytes = ReadBytes(dir.File("small.gt3"));
  ASSERT_EQ(bytes.size(), 5u + 4 * 8 * 20);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "64 20");
  // Viewing it needs the same size, as it is not a picture the game loads whole.
  EXPECT_EQ(Tool({dir.File("small.gt3"), dir.File("out.png")}).status, 1);
  EXPECT_EQ(Tool({"--size", "64x20", dir.File("small.gt3"), dir.File("out.png")}).status, 0);
}

TEST(PictureTool, UnusableInputsGetAMessageAndStatus1) {
  TempDir dir;
  WriteBytes(dir.File("text.png"), {'n', 'o', 't', ' ', 'P', 'N', 'G'});
  WriteBytes(dir.File("noheader.gt3"), {0x89, 'P', 'N', 'G'});
  WriteBytes(dir.File("wide.gt3"), {'6', '4', '0', ' ', '4', '0', '0', 0});
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{dir.File("missing.png"), dir.File("o.gt3")}, "missing.png: cannot open the file"},
      {{dir.File("missing.gt3"), dir.File("o.png")}, "missing.gt3: cannot open the file"},
      {{dir.File("text.png"), dir.File("o.gt3")}, "text.png: "},
      {{dir.File("noheader.gt3"), dir.File("o.png")}, "does not begin with a picture header"},
      {{dir.File("wide.gt3"), dir.File("o.png")}, "header says 640 x 400"},
      {{dir.File("wide.gt3"), dir.File("o.png")}, "give --size 640x400"},
      {{dir.File("picture.bmp"), dir.File("o.gt3")}, ".png or .gt3"},
      {{dir.File("only.png")}, "one input file and one output file"},
      {{dir.File("a.png"), dir.File("b.PNG")}, "name the output so"},
      {{"--dither", "lots", dir.File("a.png"), dir.File("o.gt3")}, "unknown dither"},
      {{"--size", "273x400", dir.File("a.png"), dir.File("o.gt3")}, "multiple of 8"},
      {{"--size", "272by400", dir.File("a.png"), dir.File("o.gt3")}, "bad size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(dir.File("o.gt3")));
  EXPECT_FALSE(fs::exists(dir.File("o.png")));
}

TEST(Quantize, DitheringKeepsTheAverageOfAGrey) {
  // A grey between palette colours: nearest colour turns it flat, both dithers mix colours
  // whose average over a block comes close to it.
  gt3::RgbImage grey;
  grey.width = 64;
  grey.height = 64;
  grey.pixels.assign(64 * 64, gt3::Rgb{0xA0, 0xA0, 0xA0});
  for (gt3::Dither d : {gt3::Dither::Ordered, gt3::Dither::Diffusion}) {
    const gt3::RgbImage out = gt3::Expand(gt3::Quantize(grey, d));
    double sum = 0;
    for (const gt3::Rgb& p : out.pixels) sum += (p.r + p.g + p.b) / 3.0;
    EXPECT_NEAR(sum / out.pixels.size(), 0xA0, 12) << static_cast<int>(d);
  }
}

} // namespace
