#include "text/sjis.h"

namespace text {

namespace {

bool InJisRange(int b) {
  return b >= 0x21 && b <= 0x7E;
}

} // namespace

bool IsSjisLead(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsSjisTrail(std::uint8_t b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

std::uint16_t SjisToJis(std::uint8_t lead, std::uint8_t trail) {
  if (!IsSjisLead(lead) || !IsSjisTrail(trail)) return 0;
  int s1 = lead >= 0xE0 ? lead - 0x40 : lead;
  int j1 = (s1 - 0x81) * 2 + 0x21;
  int j2;
  if (trail >= 0x9F) {
    j1 += 1;
    j2 = trail - 0x7E;
  } else {
    j2 = trail - 0x1F - (trail >= 0x80 ? 1 : 0);
  }
  // Lead bytes F0h-FCh lie past row 94: no JIS code, and no cell can hold them.
  if (!InJisRange(j1) || !InJisRange(j2)) return 0;
  return static_cast<std::uint16_t>(j1 << 8 | j2);
}

std::uint16_t JisToSjis(std::uint16_t jis) {
  int j1 = jis >> 8, j2 = jis & 0xFF;
  if (!InJisRange(j1) || !InJisRange(j2)) return 0;
  int row = j1 - 0x20; // 1 to 94
  int lead = (row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0);
  int trail;
  if (row % 2 == 1) {
    trail = j2 + 0x1F;
    if (trail >= 0x7F) trail += 1; // the trail bytes skip 7Fh
  } else {
    trail = j2 + 0x7E;
  }
  return static_cast<std::uint16_t>(lead << 8 | trail);
}

} // namespace text
