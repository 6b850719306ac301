// The images of the graphics layer as the terminal is sent them, read back as a terminal would:
// the kitty protocol's commands put together and unpacked, the sixel stream drawn into dots.
#include "host/terminal/terminal_images.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

namespace host::terminal {
namespace {

// A picture of three colours in stripes 3 dots wide and 5 high, so scaling and bands both show.
std::vector<std::uint8_t> Stripes(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  const std::uint8_t colours[3][3] = {{255, 0, 0}, {0, 0, 255}, {17, 34, 51}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The colour steps on by one every 3 dots across and every 5 down: the dot at x = 4, y = 5
      // takes (1 + 1) % 3 = 2, the dark {17, 34, 51}.
      const std::uint8_t* c = colours[(x / 3 + y / 5) % 3];
      std::copy(c, c + 3, &rgb[(static_cast<std::size_t>(y) * width + x) * 3]);
    }
  return rgb;
}

// Gathers six bits a character and gives out a byte once eight are there: "TW" is 19 and 22, so
// value is 1238 with 12 bits, and 1238 >> 4 is 77, 'M'. Bits left over at the end are dropped.
std::string Base64Decode(const std::string& text) {
  std::string out;
  int bits = 0, value = 0;
  for (char c : text) {
    int d = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+'             ? 62
            : c == '/'             ? 63
                                   : -1;
    // Padding is skipped without resetting bits, so '=' may stand only at the end of the joined
    // text.
    if (d < 0) continue;
    value = value << 6 | d;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(value >> bits & 0xFF);
    }
  }
  return out;
}

struct KittyCommand {
  std::map<std::string, std::string> keys;
  std::string payload;
};

// Splits each command at its first semicolon into comma-separated keys and the payload. A key
// given twice keeps its last value, and without a semicolon the whole body is keys.
std::vector<KittyCommand> KittyCommands(const std::string& bytes) {
  std::vector<KittyCommand> commands;
  for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos;
       at = bytes.find("\x1b_G", at + 1)) {
    std::size_t end = bytes.find("\x1b\\", at);
    std::string body = bytes.substr(at + 3, end - at - 3);
    std::size_t semicolon = body.find(';');
    KittyCommand c;
    std::string keys = body.substr(0, semicolon);
    for (std::size_t k = 0; k <= keys.size();) {
      std::size_t comma = keys.find(',', k);
      std::string pair = keys.substr(k, comma == std::string::npos ? std::string::npos : comma - k);
      std::size_t eq = pair.find('=');
      if (eq != std::string::npos) c.keys[pair.substr(0, eq)] = pair.substr(eq + 1);
      if (comma == std::string::npos) break;
      k = comma + 1;
    }
    if (semicolon != std::string::npos) c.payload = body.substr(semicolon + 1);
    commands.push_back(c);
  }
  return commands;
}

TEST(KittyImage, TheTerminalGetsThePictureWholeUnderTheText) {
  std::vector<std::uint8_t> rgb = Stripes(640, 400);
  std::string out;
  AppendKittyImage({rgb.data(), 640, 400}, 80, 25, out);
  std::vector<KittyCommand> commands = KittyCommands(out);
  ASSERT_GE(commands.size(), 2u);
  // The picture shown before goes first.
  EXPECT_EQ(commands[0].keys["a"], "d");
  EXPECT_EQ(commands[0].keys["i"], "1");
  KittyCommand first = commands[1];
  EXPECT_EQ(first.keys["a"], "T");
  EXPECT_EQ(first.keys["f"], "24");
  EXPECT_EQ(first.keys["o"], "z");
  EXPECT_EQ(first.keys["s"], "640");
  EXPECT_EQ(first.keys["v"], "400");
  EXPECT_EQ(first.keys["c"], "80");
  EXPECT_EQ(first.keys["r"], "25");
  EXPECT_EQ(first.keys["C"], "1") << "the cursor stays";
  EXPECT_LT(std::stoll(first.keys["z"]), -1073741824) << "under cells with a background";
  std::string data;
  for (std::size_t i = 1; i < commands.size(); ++i) {
    EXPECT_LE(commands[i].payload.size(), 4096u);
    // Every piece but the last says that more follows: with three commands, the second has m=1 and
    // the third m=0.
    EXPECT_EQ(commands[i].keys["m"], i + 1 == commands.size() ? "0" : "1");
    data += commands[i].payload;
  }
  std::string packed = Base64Decode(data);
  std::vector<std::uint8_t> unpacked(rgb.size());
  // uncompress reads the buffer's room from here and leaves the unpacked length, so data too long
  // fails in the call and data too short at the size check.
  uLongf size = unpacked.size();
  ASSERT_EQ(uncompress(unpacked.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       packed.size()),
            Z_OK);
  ASSERT_EQ(size, rgb.size());
  EXPECT_TRUE(unpacked == rgb);
}

// A sixel stream drawn as a terminal draws it: dots of the colours it defines, -1 where no
// bit was set.
struct SixelPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> dots;
  std::uint32_t At(int x, int y) const { return dots[static_cast<std::size_t>(y) * width + x]; }
};

// Walks the data after the 'q' with a cursor i that number moves as well; x, band and colour say
// where and in what the next sixel is drawn. The size must come before the sixels: until then the
// picture is empty, and put drops what lies outside it.
SixelPicture DrawSixel(const std::string& bytes) {
  SixelPicture p;
  std::size_t at = bytes.find("\x1bP");
  std::size_t q = bytes.find('q', at);
  std::size_t end = bytes.find("\x1b\\", q);
  std::string s = bytes.substr(q + 1, end - q - 1);
  std::map<int, std::uint32_t> colours;
  int x = 0, band = 0, colour = 0;
  std::size_t i = 0;
  auto number = [&]() {
    int v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
    return v;
  };
  // The low bit is the top dot: 'A' - '?' is 2, so in band 2 it sets y = 2 * 6 + 1 = 13. x moves
  // on even where no bit is set.
  auto put = [&](char c, int count) {
    for (int k = 0; k < count; ++k, ++x)
      for (int b = 0; b < 6; ++b)
        if ((c - '?') >> b & 1) {
          int y = band * 6 + b;
          // The last band may reach below the picture: 64 rows need 11 bands, which cover 66.
          if (x < p.width && y < p.height)
            p.dots[static_cast<std::size_t>(y) * p.width + x] = colours[colour];
        }
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      ++i;
      number(), ++i, number(), ++i;
      p.width = number();
      ++i;
      p.height = number();
      // Colours fill only the low 24 bits, so none can equal the mark of an unset dot.
      p.dots.assign(static_cast<std::size_t>(p.width) * p.height, 0xFFFFFFFF);
    } else if (c == '#') {
      ++i;
      colour = number();
      if (i < s.size() && s[i] == ';') {
        ++i;
        number(); // 2: RGB in percent
        int rgb[3];
        for (int& v : rgb) ++i, v = number();
        // Rounds to the nearest level: 7 percent gives (1785 + 50) / 100 = 18, one off from 17.
        auto level = [](int percent) {
          return static_cast<std::uint32_t>((percent * 255 + 50) / 100);
        };
        colours[colour] = level(rgb[0]) << 16 | level(rgb[1]) << 8 | level(rgb[2]);
      }
    } else if (c == '!') {
      ++i;
      int count = number();
      put(s[i++], count);
    } else if (c == '$') {
      // Back to the start of the same band, so that another colour can add its dots there.
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, ++band, ++i;
    } else {
      put(c, 1), ++i;
    }
  }
  return p;
}

TEST(SixelImage, ThePictureFillsItsCellsAndTheRestIsLeftAlone) {
  struct Case {
    int top, left, cell_width, cell_height;
  };
  for (const Case& c : {Case{0, 0, 8, 16}, Case{2, 3, 8, 16}, Case{1, 0, 6, 13}}) {
    SCOPED_TRACE(testing::Message()
                 << c.top << "," << c.left << " " << c.cell_width << "x" << c.cell_height);
    const int columns = 10, rows = 4; // a picture of 80 x 64 dots over 10 x 4 cells
    std::vector<std::uint8_t> rgb = Stripes(80, 64);
    std::string out;
    AppendSixelImage({rgb.data(), 80, 64}, c.top, c.left, columns, rows, c.cell_width,
                     c.cell_height, out);
    EXPECT_EQ(out.rfind("\x1b[?80h", 0), 0u) << "display mode: from the top left, no scrolling";
    SixelPicture p = DrawSixel(out);
    int x0 = c.left * c.cell_width, y0 = c.top * c.cell_height;
    // The drawn picture starts at the screen's corner and so includes the margin: at row 2, column
    // 3 with 8 x 16 cells it is 24 + 80 = 104 wide and 32 + 64 = 96 high.
    ASSERT_EQ(p.width, x0 + columns * c.cell_width);
    ASSERT_EQ(p.height, y0 + rows * c.cell_height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (x < x0 || y < y0) {
          ASSERT_EQ(p.At(x, y), 0xFFFFFFFFu) << "outside the frame at " << x << "," << y;
          continue;
        }
        // Scales back to the source dot, rounding down: with cells 6 wide, x = 10 takes 10 * 80 /
        // 60 = 13.
        int sx = (x - x0) * 80 / (columns * c.cell_width),
            sy = (y - y0) * 64 / (rows * c.cell_height);
        const std::uint8_t* d = &rgb[(static_cast<std::size_t>(sy) * 80 + sx) * 3];
        // A dot left unset reads as 255 in all three channels, which no stripe has, so holes fail
        // too.
        std::uint32_t want = static_cast<std::uint32_t>(d[0]) << 16 | d[1] << 8 | d[2];
        // Levels go through percent: one step of it may be lost.
        for (int shift : {16, 8, 0})
          ASSERT_NEAR(static_cast<int>(p.At(x, y) >> shift & 0xFF),
                      static_cast<int>(want >> shift & 0xFF), 2)
              << x << "," << y;
      }
  }
}

} // namespace
} // namespace host::terminal
