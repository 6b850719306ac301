// Pictures placed with LoadPictureAt whose header reaches past the screen: a header of
// 32767 x 32767 over a few bytes kept the reader busy for minutes, storing 0xFF into memory
// far beyond the planes' visible part.
#include "machine_fixture.h"
#include "quiz/picture.h"
#include "support/machine_state.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using testing_support::State;

namespace {

// Data bytes that are neither a digit, 0 nor 0xFF.
std::vector<std::uint8_t> Data(int count) {
  std::vector<std::uint8_t> data(count);
  for (int i = 0; i < count; ++i) data[i] = static_cast<std::uint8_t>(0x80 + (i * 37) % 127);
  return data;
}

class PictureRegressionTest : public MachineTest {
protected:
  ScratchDir dir;
};

TEST_F(PictureRegressionTest, OnlyWhatLiesOnTheScreenIsStored) {
  struct Case {
    const char* what;
    const char* header;
    int x, y, data_bytes;
    // The byte expected at (plane, line, byte column) of the screen; 0 where nothing lands.
    std::function<int(const std::vector<std::uint8_t>&, int, int, int)> expected;
  };
  const Case cases[] = {
      {"a huge header over a short file: the data, then 0xFF, on the screen only", "32767 32767", 0,
       0, 100,
       [](const std::vector<std::uint8_t>& d, int p, int line, int col) {
         return p == 0 && line == 0 ? d[col] : 0xFF;
       }},
      {"past the right edge: 20 bytes a line from byte column 70, no wrap to the next line",
       "160 2", 560, 0, 160,
       [](const std::vector<std::uint8_t>& d, int p, int line, int col) {
         return line < 2 && col >= 70 ? d[p * 40 + line * 20 + (col - 70)] : 0;
       }},
      {"above the top: the first line is dropped", "16 3", 0, -1, 24,
       [](const std::vector<std::uint8_t>& d, int p, int line, int col) {
         return line < 2 && col < 2 ? d[p * 6 + (line + 1) * 2 + col] : 0;
       }},
      {"left of the screen: the bytes before column 0 are dropped", "32 1", -16, 399, 16,
       [](const std::vector<std::uint8_t>& d, int p, int line, int col) {
         return line == 399 && col < 2 ? d[p * 4 + 2 + col] : 0;
       }},
  };
  for (const Case& c : cases) {
    auto data = Data(c.data_bytes);
    std::FILE* f = std::fopen("at.gt3", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(c.header, f);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    for (auto& plane : State(m)->graphics.planes[0])
      for (auto& b : plane) b = 0;

    LoadPictureAt(c.x, c.y, "at.gt3");
    int wrong = 0, beyond = 0;
    for (int p = 0; p < 4; ++p) {
      for (int line = 0; line < 400; ++line)
        for (int col = 0; col < 80; ++col)
          wrong += PlaneByte(p, line * 80 + col) != c.expected(data, p, line, col);
      for (int i = pc98::PlaneVisible; i < pc98::PlaneSize; ++i) beyond += PlaneByte(p, i) != 0;
    }
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_EQ(beyond, 0) << c.what << ": written past the visible part";
  }
}

} // namespace
