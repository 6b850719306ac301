// The machine's own keyboard interrupt handler: what vector 09h runs while no program has
// taken the keyboard. It turns make codes into key buffer words (code << 8 | character) for
// the DOS console to read, tracks SHIFT, CTRL and CAPS for the characters, and drops breaks.
#include "pc98/machine.h"
#include "pc98/machine_impl.h"

namespace pc98 {

namespace {

constexpr std::uint8_t BreakBit = 0x80;

constexpr std::uint8_t CodeShift = 0x70;
constexpr std::uint8_t CodeCaps = 0x71;
constexpr std::uint8_t CodeCtrl = 0x74;

// Characters of the main keys 00h-34h (JIS layout) without and with SHIFT; 0 for none.
constexpr char MainPlain[] = "\x1b"
                             "1234567890-^\\\b\t"
                             "qwertyuiop@[\r"
                             "asdfghjkl;:]"
                             "zxcvbnm,./_ ";
constexpr char MainShifted[] = "\x1b"
                               "!\"#$%&'()0=`|\b\t"
                               "QWERTYUIOP~{\r"
                               "ASDFGHJKL+*}"
                               "ZXCVBNM<>?_ ";
static_assert(sizeof(MainPlain) == 0x35 + 1 && sizeof(MainShifted) == 0x35 + 1);

// The ten-key pad, 40h-50h.
constexpr char KeypadChars[] = "-/789*456+123=0,.";
static_assert(sizeof(KeypadChars) == 0x11 + 1);

std::uint8_t KeyCharacter(std::uint8_t code, bool shift, bool ctrl, bool caps) {
  if (code < sizeof(MainPlain) - 1) {
    char c = shift ? MainShifted[code] : MainPlain[code];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter && caps) c = static_cast<char>(c ^ 0x20); // CAPS turns the case over
    if (letter && ctrl) c = static_cast<char>(c & 0x1F);
    return static_cast<std::uint8_t>(c);
  }
  if (code >= 0x40 && code < 0x40 + sizeof(KeypadChars) - 1) {
    return static_cast<std::uint8_t>(KeypadChars[code - 0x40]);
  }
  return 0; // cursor, function and other keys carry only their code
}

} // namespace

void Machine::Impl::SystemKey(std::uint8_t code) {
  bool make = (code & BreakBit) == 0;
  std::uint8_t key = code & static_cast<std::uint8_t>(~BreakBit);
  switch (key) {
  case CodeShift:
    shift_down = make;
    return;
  case CodeCtrl:
    ctrl_down = make;
    return;
  case CodeCaps:
    caps_locked = make; // the key locks mechanically: make while locked, break when released
    return;
  default:
    break;
  }
  if (!make || (key >= CodeShift && key <= CodeCtrl)) return; // KANA and GRPH give no word
  KeyBuffer& b = state.key_buffer;
  constexpr int size = static_cast<int>(sizeof(b.words) / sizeof(b.words[0]));
  if (b.count < 0 || b.count >= size || b.head < 0 || b.head >= size) {
    if (b.count >= size) return; // full: the key is lost, as the BIOS loses it
    b = KeyBuffer{};             // a damaged buffer starts over rather than index outside it
  }
  int tail = (b.head + b.count) % size;
  b.words[tail] =
      static_cast<std::uint16_t>(key << 8 | KeyCharacter(key, shift_down, ctrl_down, caps_locked));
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
