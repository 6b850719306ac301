/*
 * Drives the graphics screen by three routes: interrupt 18h for display and mode, I/O ports for
 * palette, pages and the GRCG, and plane memory through Planes. SetPlanes has to fill Planes
 * before anything is drawn or read. A pixel is one bit at the same offset in each of the four
 * planes. The GRCG drawing routines switch it off when done, because while it is on a write to
 * plane memory does not simply store the byte given.
 */
#include "quiz/graphics.h"

namespace {

constexpr std::uint16_t PortMode2 = 0x6A;
constexpr std::uint16_t PortShowPage = 0xA4;
constexpr std::uint16_t PortDrawPage = 0xA6;
constexpr std::uint16_t PortPaletteIndex = 0xA8;
constexpr std::uint16_t PortPaletteGreen = 0xAA;
constexpr std::uint16_t PortPaletteRed = 0xAC;
constexpr std::uint16_t PortPaletteBlue = 0xAE;
constexpr std::uint16_t PortGrcgMode = 0x7C;
constexpr std::uint16_t PortGrcgTile = 0x7E;
constexpr std::uint8_t GrcgTileWrite = 0x80;
constexpr std::uint8_t GrcgReadModifyWrite = 0xC0;
constexpr std::uint8_t GrcgOff = 0x00;
constexpr int BytesPerLine = 80;

// The drawing-colour bit each plane takes, in plane order.
constexpr int DrawingBit[4] = {0, 2, 1, 3};

// Colour 2 has only bit 1 set, which DrawingBit gives to plane 2, so its tiles are 0, 0, FFh, 0.
constexpr std::array<TileSet, 16> BuildTiles() {
  std::array<TileSet, 16> tiles{};
  for (int colour = 0; colour < 16; ++colour)
    for (int plane = 0; plane < 4; ++plane)
      tiles[colour][plane] = (colour >> DrawingBit[plane]) & 1 ? 0x00FF : 0x0000;
  return tiles;
}

void Bios(std::uint8_t ah, std::uint8_t ch = 0) {
  pc98::Regs regs;
  regs.ah = ah;
  regs.ch = ch;
  pc98::int86(0x18, regs);
}

// x is taken as unsigned, as the 16-bit code did; only its low three bits pick the bit.
std::uint16_t PixelOffset(int x, int y) {
  // Eight pixels share a byte: (100, 2) gives 2 * 80 + 12 = 172, and PixelMask gives 08h, bit 7
  // being the leftmost pixel.
  return static_cast<std::uint16_t>(y * BytesPerLine + static_cast<std::uint16_t>(x) / 8);
}
std::uint8_t PixelMask(int x) {
  return static_cast<std::uint8_t>(0x80 >> (x & 7));
}

} // namespace

pc98::FarPtr Planes[4];

std::uint8_t PaletteShadow[16][3];
const std::array<TileSet, 16> GrcgTiles = BuildTiles();
std::uint8_t DrawPage;
std::uint8_t ShowPage;

void GraphicsOn() {
  Bios(0x40);
}
void GraphicsOff() {
  Bios(0x41);
}

void InitGraphics() {
  Bios(0x41);
  Bios(0x42, 0xC0);            // 640 x 400, colour
  pc98::outp(PortMode2, 0x01); // 16-colour analog
  Bios(0x40);
}

void SetPlanes() {
  for (int p = 0; p < 4; ++p) Planes[p] = pc98::FarPtr{pc98::SegPlane[p], 0};
}

void LoadPalette() {
  for (int i = 0; i < 16; ++i)
    SetPalette(i, PaletteTable[i][0], PaletteTable[i][1], PaletteTable[i][2]);
}

// The index goes out first, since the three levels apply to the entry it selects. The hardware
// gets four bits of each: green 18 is sent as 2, while the shadow holds 18.
void SetPalette(int index, int green, int red, int blue) {
  pc98::outp(PortPaletteIndex, index & 0x0F);
  pc98::outp(PortPaletteGreen, green & 0x0F);
  pc98::outp(PortPaletteRed, red & 0x0F);
  pc98::outp(PortPaletteBlue, blue & 0x0F);
  // The shadow keeps the values as given; its entry is the one the hardware was sent, so an
  // index out of range cannot write past the table.
  std::uint8_t* entry = PaletteShadow[index & 0x0F];
  entry[0] = static_cast<std::uint8_t>(green);
  entry[1] = static_cast<std::uint8_t>(red);
  entry[2] = static_cast<std::uint8_t>(blue);
}

// All four tiles go to one port: the GRCG steps to the next plane after each write, and a mode
// write takes it back to the first.
void GrcgSetColor(int colour) {
  const TileSet& tiles = GrcgTiles[colour & 0x0F];
  for (std::uint16_t tile : tiles) pc98::outp(PortGrcgTile, static_cast<std::uint8_t>(tile));
}

void GrcgFillBox(int x, int y, int width, int height, int colour) {
  pc98::outp(PortGrcgMode, GrcgTileWrite);
  GrcgSetColor(colour);
  // x and width are cut to whole bytes: x 12 starts at pixel 8, and width 20 fills 16 pixels.
  int start = x / 8 + y * BytesPerLine;
  int bytes = width / 8;
  for (int i = 0; i < height; ++i) {
    pc98::FarPtr line = Planes[0] + (start + i * BytesPerLine);
    for (int j = 0; j < bytes; ++j) line[j] = 0xFF; // the tiles go to all four planes
  }
  pc98::outp(PortGrcgMode, GrcgOff);
}

void SetDrawPage(int page) {
  pc98::outp(PortDrawPage, static_cast<std::uint8_t>(page));
  DrawPage = static_cast<std::uint8_t>(page);
}

void SetShowPage(int page) {
  pc98::outp(PortShowPage, static_cast<std::uint8_t>(page));
  ShowPage = static_cast<std::uint8_t>(page);
}

void SetPages(int draw, int show) {
  SetDrawPage(draw);
  SetShowPage(show);
}

// Both pages move together, so drawing stays on the visible page. The choice rests on DrawPage
// alone.
void FlipPages() {
  std::uint8_t page = DrawPage == 0 ? 1 : 0;
  DrawPage = page;
  ShowPage = page;
  SetPages(DrawPage, ShowPage);
}

void PutPixel(int x, int y, int colour) {
  std::uint16_t offset = PixelOffset(x, y);
  std::uint8_t mask = PixelMask(x);
  for (int p = 0; p < 4; ++p) {
    if ((colour >> DrawingBit[p]) & 1)
      Planes[p][offset] |= mask;
    else
      Planes[p][offset] &= static_cast<std::uint8_t>(~mask);
  }
}

// The bits are gathered in plane order, not through DrawingBit, so a pixel put with colour 2 reads
// back as 4.
int GetPixel(int x, int y) {
  std::uint16_t offset = PixelOffset(x, y);
  std::uint8_t mask = PixelMask(x);
  int index = 0;
  for (int p = 0; p < 4; ++p)
    if (Planes[p][offset] & mask) index |= 1 << p;
  return index;
}

void OrColumn(int offset, int mask, int count) {
  for (int i = 0; i < count; ++i, offset += BytesPerLine)
    for (int p = 0; p < 4; ++p) Planes[p][offset] |= static_cast<std::uint8_t>(mask);
}

// A second call with the same arguments restores the planes.
void XorColumn(int offset, int mask, int count) {
  for (int i = 0; i < count; ++i, offset += BytesPerLine)
    for (int p = 0; p < 4; ++p) Planes[p][offset] ^= static_cast<std::uint8_t>(mask);
}

void OrBox(int offset, int width, int height) {
  unsigned columns = static_cast<std::uint16_t>(width) >> 3;
  for (unsigned i = 0; i < columns; ++i) OrColumn(offset + static_cast<int>(i), 0xFF, height);
}

void XorBox(int offset, int width, int height) {
  unsigned columns = static_cast<std::uint16_t>(width) >> 3;
  for (unsigned i = 0; i < columns; ++i) XorColumn(offset + static_cast<int>(i), 0xFF, height);
}

// The mask is the same on each line, so the odd pixels are inverted, in vertical stripes.
void XorHatch(int offset, int width, int height) {
  unsigned columns = static_cast<std::uint16_t>(width) >> 3;
  unsigned lines = static_cast<std::uint16_t>(height);
  for (unsigned i = 0; i < lines; ++i)
    for (unsigned j = 0; j < columns; ++j)
      XorColumn(offset + static_cast<int>(j + i * BytesPerLine), 0x55, 1);
}

void XorFrame(int offset, int width, int height) {
  int n = width >> 3;
  for (int k = 0; k < n; ++k) {
    XorColumn(offset + k, 0xFF, 1);
    XorColumn(offset + (height - 1) * BytesPerLine + k, 0xFF, 1);
  }
  // The sides skip the first and last lines: a corner inverted twice would return to what it was.
  XorColumn(offset + BytesPerLine, 0x80, height - 2);
  XorColumn(offset + BytesPerLine + n - 1, 0x01, height - 2);
}

void GrcgPutPixel(int x, int y, int colour) {
  pc98::outp(PortGrcgMode, GrcgReadModifyWrite);
  GrcgSetColor(colour);
  // The set bits pick the pixels that take the tiles and the rest keep their colour, so a plain
  // store is enough for all four planes.
  Planes[0][PixelOffset(x, y)] = PixelMask(x);
  pc98::outp(PortGrcgMode, GrcgOff);
}
