// The 640 x 400 16-colour graphics screen: display on and off, mode, analog palette, the plane
// pointers every plane access goes through, direct plane drawing and GRCG fills. Nothing here
// clips: callers keep coordinates on the screen.
#pragma once

#include "common/game_facts.h"
#include "pc98/guest.h"

#include <array>
#include <cstdint>

// Plane order everywhere: A800h (palette bit 0), B000h (bit 1), B800h (bit 2), E000h (bit 3).
extern pc98::FarPtr Planes[4];
extern std::uint8_t PaletteShadow[16][3]; // the values last given to SetPalette
// Tile bytes per drawing colour, plane order. A drawing colour puts bit 1 into plane B800h and
// bit 2 into B000h, so colour d shows the palette entry of d with bits 1 and 2 exchanged.
using TileSet = std::array<std::uint16_t, 4>; // 0x00FF or 0x0000; the low byte goes to the GRCG
extern const std::array<TileSet, 16> GrcgTiles;
extern std::uint8_t DrawPage;
extern std::uint8_t ShowPage;

void GraphicsOn();
void GraphicsOff(); // plane memory, palette and pages stay as they are
void InitGraphics();
void SetPlanes();
void LoadPalette();
void SetPalette(int index, int green, int red, int blue);
void GrcgSetColor(int colour);                                     // only after a write to port 7Ch
void GrcgFillBox(int x, int y, int width, int height, int colour); // x, width in whole bytes

void SetDrawPage(int page);
void SetShowPage(int page);
void SetPages(int draw, int show);
void FlipPages();
void PutPixel(int x, int y, int colour); // drawing colour
int GetPixel(int x, int y);              // palette index
void OrColumn(int offset, int mask, int count);
void XorColumn(int offset, int mask, int count);
void OrBox(int offset, int width, int height);
void XorBox(int offset, int width, int height);
void XorHatch(int offset, int width, int height);
void XorFrame(int offset, int width, int height);
void GrcgPutPixel(int x, int y, int colour);
