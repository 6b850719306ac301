// A program for the terminal tests: the sampler's screen (tests/terminal/sampler_screen.h)
// until a key is pressed; ESC ends it with status 0, any other key redraws it.
#include "dos/console.h"
#include "dos/stdio.h"
#include "host/frontend.h"
#include "host/startup.h"
#include "pc98/conio.h"
#include "pc98/machine.h"
#include "terminal/sampler_screen.h"

namespace {

void SetUpGraphics() {
  pc98::Regs regs;
  regs.ah = 0x42;
  regs.ch = 0xC0; // 640 x 400
  pc98::int86(0x18, regs);
  pc98::outp(0x6A, 0x01); // 16 colours
  static const int levels[6][3] = {{0, 0, 0},  {0, 0, 15},  {15, 0, 0},
                                   {0, 15, 0}, {15, 15, 0}, {0, 0, 8}};
  // SamplerDot gives only 0 and 2 to 5, so the entries from 6 up can all share the black of entry
  // 0.
  for (int i = 0; i < 16; ++i) {
    const int* l = levels[i < 6 ? i : 0]; // green, red, blue
    // The index is selected first; the three level writes then apply to that entry.
    pc98::outp(0xA8, static_cast<std::uint8_t>(i));
    pc98::outp(0xAA, static_cast<std::uint8_t>(l[0]));
    pc98::outp(0xAC, static_cast<std::uint8_t>(l[1]));
    pc98::outp(0xAE, static_cast<std::uint8_t>(l[2]));
  }
  const std::uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
  for (int y = 0; y < 400; ++y)
    for (int byte = 0; byte < 80; ++byte) {
      // Each plane holds one bit of the colour, with the leftmost dot in the top bit. At x = 320,
      // y = 0 the colour is 2, so byte 40 of the second plane gets 0x80 and the other planes get
      // nothing for that dot.
      std::uint8_t bits[4] = {};
      for (int b = 0; b < 8; ++b) {
        int colour = testing_terminal::SamplerDot(byte * 8 + b, y);
        for (int p = 0; p < 4; ++p)
          if (colour >> p & 1) bits[p] |= static_cast<std::uint8_t>(0x80 >> b);
      }
      for (int p = 0; p < 4; ++p) pc98::FarPtr{planes[p], 0}[y * 80 + byte] = bits[p];
    }
  regs.ah = 0x40; // graphics on
  pc98::int86(0x18, regs);
}

void Sampler() {
  SetTextMode(0);
  SetUpGraphics();
  static std::uint16_t chars[pc98::TextCells];
  for (;;) {
    testing_terminal::SamplerScreen(chars);
    // A character word is stored low byte first, at twice the cell's index. Its attribute lies at
    // the same offset in the segment at 0xA200, where only the even byte is written.
    for (int i = 0; i < pc98::TextCells; ++i) {
      pc98::FarPtr{0xA000, 0}[i * 2] = static_cast<std::uint8_t>(chars[i]);
      pc98::FarPtr{0xA000, 0}[i * 2 + 1] = static_cast<std::uint8_t>(chars[i] >> 8);
      pc98::FarPtr{0xA200, 0}[i * 2] = testing_terminal::SamplerAttr;
    }
    // Any key but ESC goes round again and rewrites every cell.
    if (dos::getch() == 0x1B) dos::exit(0);
  }
}

} // namespace

int main() {
  host::StartOptions options;
  options.program = "terminal_sampler";
  options.terminal = &host::MakeTerminalFrontEnd;
  return host::RunProgram(&Sampler, options);
}
