// The processor's view of memory: text VRAM, the graphics planes of the access page (through
// the GRCG while it is on) and nothing else. Every address resolves to an index inside one of
// the machine's arrays or to no memory at all, so no guest address reaches past them.
#include "pc98/machine.h"
#include "pc98/machine_impl.h"

#include <mutex>

namespace pc98 {

namespace {

constexpr std::uint32_t TextCharsBase = 0xA0000;
constexpr std::uint32_t TextAttrsBase = 0xA2000;
constexpr std::uint32_t TextAreaSize = 2 * TextWords; // bytes of each text area
constexpr std::uint32_t PlaneBase[PlaneCount] = {0xA8000, 0xB0000, 0xB8000, 0xE0000};

std::uint32_t Physical(std::uint16_t seg, std::uint32_t off) {
  return static_cast<std::uint32_t>(seg) * 16 + (off & 0xFFFF);
}

// Which plane a physical address falls in, and where; -1 outside the planes.
int PlaneAt(std::uint32_t addr, std::uint32_t& offset) {
  for (int p = 0; p < PlaneCount; ++p) {
    if (addr >= PlaneBase[p] && addr < PlaneBase[p] + PlaneSize) {
      offset = addr - PlaneBase[p];
      return p;
    }
  }
  return -1;
}

bool PlaneEnabled(const GraphicsLayer& g, int p) {
  return (g.grcg_disable & (1 << p)) == 0;
}

// Tile compare: a bit is set where every enabled plane holds its tile's bit.
std::uint8_t TileCompare(const GraphicsLayer& g, std::uint32_t offset) {
  std::uint8_t result = 0xFF;
  for (int p = 0; p < PlaneCount; ++p) {
    if (!PlaneEnabled(g, p)) continue;
    result &= static_cast<std::uint8_t>(~(g.planes[g.access_page & 1][p][offset] ^ g.tiles[p]));
  }
  return result;
}

void ChargerWrite(GraphicsLayer& g, std::uint32_t offset, std::uint8_t data) {
  for (int p = 0; p < PlaneCount; ++p) {
    if (!PlaneEnabled(g, p)) continue;
    std::uint8_t& b = g.planes[g.access_page & 1][p][offset];
    if (g.grcg == GrcgMode::Tdw) {
      b = g.tiles[p];
    } else {
      b = static_cast<std::uint8_t>((b & ~data) | (g.tiles[p] & data));
    }
  }
}

} // namespace

std::uint8_t Machine::ReadByte(std::uint16_t seg, std::uint32_t off) {
  Lock lock(impl_->mutex);
  MachineState& s = impl_->state;
  impl_->Touch(lock);
  std::uint32_t addr = Physical(seg, off);
  if (addr >= TextCharsBase && addr < TextCharsBase + TextAreaSize) {
    std::uint32_t i = addr - TextCharsBase;
    std::uint16_t word = s.text.chars[i >> 1];
    return static_cast<std::uint8_t>((i & 1) ? word >> 8 : word);
  }
  if (addr >= TextAttrsBase && addr < TextAttrsBase + TextAreaSize) {
    std::uint32_t i = addr - TextAttrsBase;
    return (i & 1) ? 0xFF : s.text.attrs[i >> 1];
  }
  std::uint32_t offset = 0;
  int p = PlaneAt(addr, offset);
  if (p < 0) return 0xFF;
  if (s.graphics.grcg == GrcgMode::Tdw) return TileCompare(s.graphics, offset);
  return s.graphics.planes[s.graphics.access_page & 1][p][offset];
}

void Machine::WriteByte(std::uint16_t seg, std::uint32_t off, std::uint8_t value) {
  Lock lock(impl_->mutex);
  MachineState& s = impl_->state;
  impl_->Touch(lock);
  std::uint32_t addr = Physical(seg, off);
  if (addr >= TextCharsBase && addr < TextCharsBase + TextAreaSize) {
    std::uint32_t i = addr - TextCharsBase;
    std::uint16_t& word = s.text.chars[i >> 1];
    word = (i & 1) ? static_cast<std::uint16_t>((word & 0x00FF) | (value << 8))
                   : static_cast<std::uint16_t>((word & 0xFF00) | value);
    ++s.screen_version;
    return;
  }
  if (addr >= TextAttrsBase && addr < TextAttrsBase + TextAreaSize) {
    std::uint32_t i = addr - TextAttrsBase;
    if (i & 1) return; // the odd attribute bytes do not exist
    s.text.attrs[i >> 1] = value;
    ++s.screen_version;
    return;
  }
  std::uint32_t offset = 0;
  int p = PlaneAt(addr, offset);
  if (p < 0) return;
  if (s.graphics.grcg == GrcgMode::Off) {
    s.graphics.planes[s.graphics.access_page & 1][p][offset] = value;
  } else {
    ChargerWrite(s.graphics, offset, value);
  }
  ++s.screen_version;
}

} // namespace pc98
