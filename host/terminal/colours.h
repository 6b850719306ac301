// Colours as the terminal is sent them. The depth is chosen step by step: 24-bit where the
// terminal says it has it (COLORTERM is truecolor or 24bit), else the 256-colour palette,
// which every current terminal has (the Linux console maps it down to its own 16 itself).
// In the palette a colour goes to the nearest of the 6 x 6 x 6 cube and of the 24 greys; the
// 16 system colours are never used, since each terminal sets them its own way.
#pragma once

#include <cstdint>
#include <string>

namespace host::terminal {

enum class ColourDepth : std::uint8_t { TrueColour, Palette256 };

// `colorterm` is COLORTERM's value, nullptr when it is unset.
ColourDepth ChooseColourDepth(const char* colorterm);

// A colour in the form the depth sends it: 0xRRGGBB for 24-bit, the palette index for 256.
using TermColour = std::uint32_t;

TermColour MakeTermColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, ColourDepth depth);

// The palette index (16 to 255) nearest to a colour.
int NearestPaletteIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The SGR parameters that set `colour` as the foreground or background: "38;2;r;g;b" or
// "48;5;n", with no CSI and no final "m".
void AppendColourParameters(TermColour colour, bool background, ColourDepth depth,
                            std::string& out);
// The same at `at`, which has room for MaxColourParameters bytes; returns their end.
constexpr int MaxColourParameters = 16;
char* PutColourParameters(TermColour colour, bool background, ColourDepth depth, char* at);

// `v` in decimal, as escape sequences carry their numbers.
void AppendNumber(int v, std::string& out);
// The same at `at`, which has room for MaxNumberBytes; returns their end.
constexpr int MaxNumberBytes = 11;
char* PutNumber(int v, char* at);

} // namespace host::terminal
