// The display BIOS calls the machine answers: keyboard interface reset and the graphics
// display switches. Other functions do nothing.
#include "pc98/machine.h"
#include "pc98/machine_impl.h"

namespace pc98 {

void Machine::Int18(Regs& regs) {
  Lock lock(impl_->mutex);
  MachineState& s = impl_->state;
  impl_->Touch(lock);
  switch (regs.ah) {
  case 0x03:
    // As the BIOS does: the 8251 is reset (errors and a byte not yet read dropped) and the
    // key buffer and shift state are emptied, so nothing typed earlier reaches the system.
    s.usart.status &= static_cast<std::uint8_t>(~(UsartErrors | UsartRxReady));
    ++s.usart.resets;
    s.key_buffer = KeyBuffer{};
    impl_->shift_down = impl_->ctrl_down = impl_->caps_locked = false;
    return;
  case 0x40:
    s.graphics.display_on = true;
    ++s.screen_version;
    return;
  case 0x41:
    s.graphics.display_on = false;
    ++s.screen_version;
    return;
  case 0x42:
    s.graphics.area = regs.ch;
    ++s.screen_version;
    return;
  default:
    return;
  }
}

} // namespace pc98
