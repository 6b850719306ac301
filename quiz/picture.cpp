#include "quiz/picture.h"

#include "dos/console.h"
#include "dos/stdio.h"
#include "pc98/conio.h"
#include "quiz/graphics.h"
#include "quiz/keyboard.h"

std::uint8_t PictureBuffer[PictureSize];

namespace {

constexpr int BytesPerLine = 80;
constexpr int ScreenLines = 400;

dos::FILE* OpenPicture(const char* name) {
  dos::FILE* in = dos::fopen(name, "rb");
  if (in == nullptr) {
    ConPrintf("gt3 file I/O error!");
    UnhookKeyboard();
    dos::exit(1);
  }
  return in;
}

// The header as "%d %d" reads it: the data begins with the byte after the last digit. A
// header that does not read leaves the numbers at 0.
void ReadHeader(dos::FILE* in, int& width, int& height) {
  int w = 0, h = 0;
  dos::fscanf(in, "%d %d", &w, &h);
  width = static_cast<std::int16_t>(w);
  height = static_cast<std::int16_t>(h);
}

} // namespace

void LoadPicture(const char* name) {
  dos::FILE* in = OpenPicture(name);
  int width, height;
  ReadHeader(in, width, height); // not used: the game's pictures all have one size
  for (std::uint8_t& b : PictureBuffer) b = static_cast<std::uint8_t>(dos::fgetc(in));
  dos::fclose(in);
}

void ShowPicture(int x, int y) {
  int start = static_cast<std::uint16_t>(x) / 8 + y * BytesPerLine;
  const std::uint8_t* next = PictureBuffer;
  for (int p = 0; p < 4; ++p)
    for (int r = 0; r < PictureHeight; ++r) {
      pc98::FarPtr line = Planes[p] + (start + r * BytesPerLine);
      for (int c = 0; c < PictureBytesPerLine; ++c) line[c] = *next++;
    }
}

// Only the part of the picture that lies on the screen is stored; the bytes of the rest are
// still read, so that every plane starts where the file has it. Once the file has ended every
// byte left reads as 0xFF, so only the visible part still needs visiting: a header of any size
// costs no more than the file and the screen.
void LoadPictureAt(int x, int y, const char* name) {
  dos::FILE* in = OpenPicture(name);
  int width, height;
  ReadHeader(in, width, height);
  int column = static_cast<std::int16_t>(x) >> 3;
  int top = static_cast<std::int16_t>(y);
  int bytes = width >> 3;
  bool ended = false;
  for (int p = 0; p < 4; ++p)
    for (int r = 0; r < height; ++r) {
      int line = top + r;
      bool shown = line >= 0 && line < ScreenLines;
      for (int c = 0; c < bytes; ++c) {
        int col = column + c;
        if (ended && (!shown || col >= BytesPerLine)) break;
        if (ended && col < 0) {
          c = -column - 1; // on to the first visible column
          continue;
        }
        int b = ended ? dos::Eof : dos::fgetc(in);
        ended = b == dos::Eof;
        if (shown && col >= 0 && col < BytesPerLine)
          Planes[p][line * BytesPerLine + col] = static_cast<std::uint8_t>(b);
      }
    }
  dos::fclose(in);
}
