#include "quiz/keyboard.h"

#include "dos/vectors.h"
#include "pc98/guest.h"

volatile std::uint8_t Key;
bool Hooked;

namespace {

constexpr std::uint16_t PortKeyData = 0x41;
constexpr std::uint16_t PortKeyStatus = 0x43; // read: status; write: command
constexpr std::uint16_t PortPicMaster = 0x00;
constexpr std::uint8_t UsartErrorFlags = 0x38; // parity, overrun, framing
constexpr std::uint8_t UsartErrorReset = 0x16; // error reset, receiver enable, DTR
constexpr std::uint8_t PicEoi = 0x20;
constexpr int KeyboardVector = 0x09;

pc98::InterruptHandler SavedVector;

} // namespace

void KeyHandler() {
  std::uint8_t status = pc98::inp(PortKeyStatus);
  // The command goes out before the data is read. A byte with an error flag is dropped, but
  // the error is still reset, or the 8251 would keep the flag and refuse the codes after it.
  pc98::outp(PortKeyStatus, UsartErrorReset);
  if ((status & UsartErrorFlags) == 0) Key = pc98::inp(PortKeyData);
  pc98::outp(PortPicMaster, PicEoi);
}

void HookKeyboard() {
  SavedVector = dos::getvect(KeyboardVector);
  dos::setvect(KeyboardVector, KeyHandler);
  Hooked = true;
}

void UnhookKeyboard() {
  if (!Hooked) return;
  dos::setvect(KeyboardVector, SavedVector);
  pc98::Regs regs;
  regs.ah = 0x03; // keyboard interface initialisation
  pc98::int86(0x18, regs);
  Hooked = false;
}
