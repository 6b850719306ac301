// Picture files (".gt3"): a text header "width height", then the four planes' bytes, plane
// order, top line first. The game's pictures are 272 x 400 and stand at (368, 0).
#pragma once

#include "common/game_facts.h"

#include <cstdint>
inline constexpr int PictureBytesPerLine = PictureWidth / 8;
inline constexpr int PicturePlaneSize = PictureBytesPerLine * PictureHeight;
inline constexpr int PictureSize = PicturePlaneSize * 4; // 54,400

extern std::uint8_t PictureBuffer[PictureSize];

// Reads a picture as 272 x 400 whatever its header says; bytes missing at the end read as
// 0xFF. A file that cannot be opened ends the program.
void LoadPicture(const char* name);
void ShowPicture(int x, int y); // x in pixels, taken in whole bytes
// Reads a picture of its own size straight into the planes; what falls off the screen is
// dropped.
void LoadPictureAt(int x, int y, const char* name);
