// The machine's own keyboard interrupt handler: what vector 09h runs while no program has
// taken the keyboard. It turns make codes into key buffer words (code << 8 | character) for
// the DOS console to read, tracks SHIFT, CTRL and CAPS for the characters, and drops breaks.
#include "pc98/key_table.h"
#include "pc98/machine.h"
#include "pc98/machine_impl.h"

namespace pc98 {

namespace {

std::uint8_t KeyBufferCharacter(std::uint8_t code, bool shift, bool ctrl, bool caps) {
  char c = KeyCharacter(code, shift);
  bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (letter && caps) c = static_cast<char>(c ^ 0x20); // CAPS turns the case over
  if (letter && ctrl) c = static_cast<char>(c & 0x1F);
  return static_cast<std::uint8_t>(c); // cursor, function and other keys carry only their code
}

} // namespace

void Machine::Impl::SystemKey(std::uint8_t code) {
  bool make = !IsBreak(code);
  std::uint8_t made = MakeCode(code);
  switch (made) {
  case key::Shift:
    shift_down = make;
    return;
  case key::Ctrl:
    ctrl_down = make;
    return;
  case key::Caps:
    caps_locked = make; // the key locks mechanically: make while locked, break when released
    return;
  default:
    break;
  }
  if (!make || (made >= key::Shift && made <= key::Ctrl)) return; // KANA and GRPH give no word
  KeyBuffer& b = state.key_buffer;
  constexpr int size = static_cast<int>(sizeof(b.words) / sizeof(b.words[0]));
  if (b.count < 0 || b.count >= size || b.head < 0 || b.head >= size) {
    if (b.count >= size) return; // full: the key is lost, as the BIOS loses it
    b = KeyBuffer{};             // a damaged buffer starts over rather than index outside it
  }
  int tail = (b.head + b.count) % size;
  b.words[tail] = static_cast<std::uint16_t>(
      made << 8 | KeyBufferCharacter(made, shift_down, ctrl_down, caps_locked));
  ++b.count;
}

void Machine::SystemKeyboardHandler() {
  Machine& m = CurrentMachine();
  std::uint8_t status = inp(io::KeyStatus);
  std::uint8_t code = inp(io::KeyData);
  if (status & UsartErrors) {
    outp(io::KeyStatus, io::UsartErrorReset); // the damaged byte is dropped; receive again
  } else if (status & UsartRxReady) {
    Lock lock(m.impl_->mutex);
    m.impl_->SystemKey(code);
  }
  outp(io::Pic, io::PicEoi);
}

} // namespace pc98
