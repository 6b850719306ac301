/*
 * Writes picture files into a scratch directory, loads them and compares the result with the
 * written data byte by byte. LoadPicture fills PictureBuffer, from which ShowPicture then draws,
 * while LoadPictureAt brings a file to the screen in one call. The data lies plane after plane and
 * line after line within a plane, so an expected byte is found at plane * plane size + line *
 * bytes per line + column. Where stray bytes are counted, the planes are zeroed just before the
 * drawing call.
 */
#include "machine_fixture.h"
#include "pc98/conio.h"
#include "quiz/picture.h"
#include "support/machine_state.h"

#include <cstdio>
#include <string>
#include <vector>

using testing_support::State;

namespace {

class PictureTest : public MachineTest {
protected:
  // Data bytes that never start with a digit, and differ from their neighbours.
  static std::vector<std::uint8_t> Data(int count) {
    std::vector<std::uint8_t> data(count);
    // 37 and 127 share no factor, so values repeat only after 127 bytes: 0x80, 0xA5, 0xCA and so
    // on. They stay within 0x80 to 0xFE, so neither a zeroed plane nor the 0xFF of missing bytes
    // can pass for data.
    for (int i = 0; i < count; ++i) data[i] = static_cast<std::uint8_t>(0x80 + (i * 37) % 127);
    return data;
  }
  static void Write(const char* name, const std::string& header,
                    const std::vector<std::uint8_t>& data) {
    FILE* f = std::fopen(name, "wb");
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE(f, nullptr);
    // Nothing is put between header and data, so a first data byte that was a digit would be read
    // as part of the height.
    std::fwrite(header.data(), 1, header.size(), f);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
  void Zero() {
    for (auto& plane : State(m)->graphics.planes[0])
      for (auto& b : plane) b = 0;
  }

  // Makes the plain file names used by Write and by the game's loaders mean the same directory.
  ScratchDir dir;
};

TEST_F(PictureTest, ShownExactlyAsStoredBesideTheFrame) {
  auto data = Data(PictureSize);
  Write("pic.gt3", "272 400", data);
  LoadPicture("pic.gt3");
  // Comes after the load, so what is found on the planes was put there by ShowPicture.
  Zero();
  ShowPicture(368, 0);
  int wrong = 0, strays = 0;
  for (int p = 0; p < 4; ++p)
    for (int r = 0; r < 400; ++r)
      for (int c = 0; c < 80; ++c) {
        std::uint8_t b = PlaneByte(p, r * 80 + c);
        // x = 368 is byte column 46, and the 34 bytes of a 272-pixel line fill columns 46 to 79.
        if (c < 46)
          strays += b != 0;
        else
          wrong += b != data[p * PicturePlaneSize + r * PictureBytesPerLine + (c - 46)];
      }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(strays, 0) << "nothing left of byte column 46";
}

TEST_F(PictureTest, HeaderDecidesWhereTheDataStartsButNotItsSize) {
  auto data = Data(PictureSize);
  struct Case {
    const char* what;
    std::string header;
    int shift; // data bytes that land one place later
  };
  const Case cases[] = {
      {"header read as 272 x 400 whatever it says", "640 200", 0},
      {"a line feed after the header is the first data byte", "272 400\n", 1},
      {"leading blanks", "  272\t400", 0},
  };
  for (const Case& c : cases) {
    Write("pic.gt3", c.header, data);
    LoadPicture("pic.gt3");
    if (c.shift) {
      EXPECT_EQ(PictureBuffer[0], '\n') << c.what;
    }
    int wrong = 0;
    // With a shift of 1, PictureBuffer[1] is compared with data[0], and the last data byte no
    // longer fits.
    for (int i = c.shift; i < PictureSize; ++i) wrong += PictureBuffer[i] != data[i - c.shift];
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

TEST_F(PictureTest, MissingBytesReadAsAllPlanesSet) {
  auto data = Data(100);
  Write("short.gt3", "272 400", data);
  LoadPicture("short.gt3");
  for (int i = 0; i < 100; ++i) ASSERT_EQ(PictureBuffer[i], data[i]);
  int not_ff = 0;
  for (int i = 100; i < PictureSize; ++i) not_ff += PictureBuffer[i] != 0xFF;
  EXPECT_EQ(not_ff, 0);

  ShowPicture(368, 0);
  // Byte 0 of plane A800h is data[0] = 0x80: its first pixel 15, the others 14.
  EXPECT_EQ(GetPixel(368, 0), 15);
  // In pixel 1 the first plane has a 0 bit and the other three, filled with 0xFF, have 1: binary
  // 1110 is 14.
  EXPECT_EQ(GetPixel(369, 0), 14);
  EXPECT_EQ(GetPixel(368, 3), 15) << "past the first 100 bytes";
  EXPECT_EQ(GetPixel(639, 399), 15);
}

TEST_F(PictureTest, LoadAtTakesTheFilesOwnSize) {
  // A width of 270 gives 270 / 8 = 33 whole bytes, the remainder dropped, for 4 planes of 2 lines.
  auto data = Data(4 * 2 * 33);
  Write("w270.gt3", "270 2", data);
  Zero();
  LoadPictureAt(8, 1, "w270.gt3"); // 33 bytes a line from byte column 1 of line 1
  int wrong = 0;
  for (int p = 0; p < 4; ++p)
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 33; ++c)
        wrong += PlaneByte(p, (1 + r) * 80 + 1 + c) != data[p * 66 + r * 33 + c];
      EXPECT_EQ(PlaneByte(p, (1 + r) * 80 + 34), 0) << "a 34th byte";
      EXPECT_EQ(PlaneByte(p, (1 + r) * 80), 0);
    }
  EXPECT_EQ(wrong, 0);

  // 1000 bytes follow the header, so drawing even one line would leave a mark.
  Write("h0.gt3", "272 0", Data(1000));
  Zero();
  LoadPictureAt(0, 0, "h0.gt3");
  int touched = 0;
  for (auto& plane : State(m)->graphics.planes[0])
    for (auto b : plane) touched += b != 0;
  EXPECT_EQ(touched, 0) << "height 0 reads no data";
}

TEST_F(PictureTest, MissingFileEndsTheProgramWithTheKeyboardGivenBack) {
  for (bool at : {false, true}) {
    // Hooked anew on each pass, as the failed load of the first pass has given the keyboard back.
    HookKeyboard();
    SetTextMode(0);
    // The message starts at the cursor, hence the four blanks before it in row 3.
    gotoxy(5, 3);
    // Stays -1 if the loader returns instead of throwing ProgramExit, and the check below then
    // fails.
    int status = -1;
    try {
      if (at)
        LoadPictureAt(0, 0, "none.gt3");
      else
        LoadPicture("none.gt3");
    } catch (const pc98::ProgramExit& e) {
      status = e.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Row(3), "    gt3 file I/O error!");
    EXPECT_FALSE(Hooked);
    EXPECT_FALSE(m.KeyboardHooked());
  }
}

} // namespace
