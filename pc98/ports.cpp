// The I/O ports the machine has: master 8259 (00h), keyboard 8251 (41h/43h), mode flip-flop
// (6Ah), GRCG (7Ch/7Eh), graphics pages (A4h/A6h) and analog palette (A8h-AEh). Any other port
// reads FFh and ignores writes; both are counted so a test can see a program reach for one.
#include "pc98/machine.h"
#include "pc98/machine_impl.h"

namespace pc98 {

namespace {

constexpr std::uint16_t PortModeFlipFlop2 = 0x6A;
constexpr std::uint16_t PortGrcgMode = 0x7C;
constexpr std::uint16_t PortGrcgTile = 0x7E;
constexpr std::uint16_t PortShowPage = 0xA4;
constexpr std::uint16_t PortAccessPage = 0xA6;
constexpr std::uint16_t PortPaletteIndex = 0xA8;
constexpr std::uint16_t PortPaletteGreen = 0xAA;
constexpr std::uint16_t PortPaletteRed = 0xAC;
constexpr std::uint16_t PortPaletteBlue = 0xAE;

constexpr std::uint8_t PicSpecificEoiIrq1 = 0x61;
constexpr std::uint8_t UsartCommandErrorReset = 0x10; // the ER bit of a command byte
constexpr std::uint8_t GrcgOn = 0x80;
constexpr std::uint8_t GrcgRmwBit = 0x40;

} // namespace

std::uint8_t Machine::In(std::uint16_t port) {
  Lock lock(impl_->mutex);
  MachineState& s = impl_->state;
  impl_->Touch(lock);
  switch (port) {
  case io::KeyData:
    s.usart.status &= static_cast<std::uint8_t>(~UsartRxReady);
    return s.usart.data;
  case io::KeyStatus:
    return s.usart.status;
  default:
    ++s.unknown_port_reads;
    return 0xFF;
  }
}

void Machine::Out(std::uint16_t port, std::uint8_t value) {
  Lock lock(impl_->mutex);
  MachineState& s = impl_->state;
  impl_->Touch(lock);
  GraphicsLayer& g = s.graphics;
  switch (port) {
  case io::Pic:
    // Only IRQ 1 is ever in service here, so a non-specific EOI ends it as a specific one does;
    // the other command words of the 8259 change nothing the machine models.
    if (value == io::PicEoi || value == PicSpecificEoiIrq1) {
      s.pic.irq1_in_service = false;
      ++s.pic.eoi_count;
      // Sent by the main program rather than a handler, it lets a latched request in at once.
      if (impl_->OnGuestThread()) impl_->DeliverDue(lock);
    }
    return;
  case io::KeyStatus:
    if (value & UsartCommandErrorReset) {
      s.usart.status &= static_cast<std::uint8_t>(~UsartErrors);
      ++s.usart.resets;
    }
    return;
  case PortModeFlipFlop2:
    // 00h/01h pick the 8-colour digital or 16-colour analog mode; the other flip-flops of this
    // port (EGC, 256 colours, clocks) are accepted and change nothing shown here.
    if (value <= 0x01 && g.analog16 != (value == 0x01)) {
      g.analog16 = value == 0x01;
      ++s.screen_version;
    }
    return;
  case PortGrcgMode:
    g.grcg =
        (value & GrcgOn) ? ((value & GrcgRmwBit) ? GrcgMode::Rmw : GrcgMode::Tdw) : GrcgMode::Off;
    g.grcg_disable = value & 0x0F;
    g.tile_next = 0;
    return;
  case PortGrcgTile:
    g.tiles[g.tile_next & 3] = value;
    g.tile_next = (g.tile_next + 1) & 3;
    return;
  case PortShowPage:
    g.show_page = value & 1;
    ++s.screen_version;
    return;
  case PortAccessPage:
    g.access_page = value & 1;
    return;
  case PortPaletteIndex:
    g.palette_index = value & 0x0F;
    return;
  case PortPaletteGreen:
  case PortPaletteRed:
  case PortPaletteBlue:
    g.palette[g.palette_index & 0x0F][(port - PortPaletteGreen) / 2] = value & 0x0F;
    ++s.screen_version;
    return;
  default:
    ++s.unknown_port_writes;
    return;
  }
}

} // namespace pc98
