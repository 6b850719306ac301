// The demo pictures' sources draw in the game's colours only, so that converting them changes
// no pixel: a colour outside the palette would be replaced silently by its nearest.
#include "tools/gt3/palette.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

TEST(DemoPictures, SourcesUseOnlyPaletteColours) {
  const std::filesystem::path dir = std::filesystem::path(PALISANDER_SOURCE_DIR) / "demo/pictures";
  const std::regex colour(
      "(?:fill|stroke|stop-color|color)[=:]\\s*\"?#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})\\b");
  for (int n = 1; n <= 4; ++n) {
    const std::filesystem::path svg = dir / ("quiz" + std::to_string(n) + ".svg");
    std::ifstream in(svg);
    ASSERT_TRUE(in) << svg;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Anti-aliased edges would bring in colours between the ones drawn.
    EXPECT_NE(text.find("shape-rendering=\"crispEdges\""), std::string::npos) << svg;
    int found = 0;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), colour);
         m != std::sregex_iterator(); ++m, ++found) {
      std::string hex = (*m)[1].str();
      if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
      const gt3::Rgb c{static_cast<std::uint8_t>(HexDigit(hex[0]) * 16 + HexDigit(hex[1])),
                       static_cast<std::uint8_t>(HexDigit(hex[2]) * 16 + HexDigit(hex[3])),
                       static_cast<std::uint8_t>(HexDigit(hex[4]) * 16 + HexDigit(hex[5]))};
      EXPECT_GE(gt3::ExactPaletteIndex(c), 0) << svg.filename() << ": #" << hex;
    }
    EXPECT_GT(found, 10) << svg;
  }
}

} // namespace
