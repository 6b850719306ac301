#include "tools/setkit/sjis_text.h"

#include "pc98/text_cells.h"
#include "text/sjis.h"

namespace setkit {

SjisChar SjisAt(std::string_view text, int offset) {
  SjisChar c;
  c.offset = offset;
  // One address for both bytes: each index into the text costs the fuzz builds a check.
  const char* at = text.data() + offset;
  c.lead = static_cast<std::uint8_t>(at[0]);
  if (text::IsSjisLead(c.lead)) {
    if (offset + 1 >= static_cast<int>(text.size())) {
      c.kind = SjisKind::LoneLead;
      return c;
    }
    c.trail = static_cast<std::uint8_t>(at[1]);
    if (text::IsSjisTrail(c.trail)) {
      c.kind = SjisKind::Double;
      c.length = 2;
    } else {
      c.kind = SjisKind::BadTrail;
    }
    return c;
  }
  if (c.lead == 0x80 || c.lead == 0xA0 || c.lead >= 0xFD) c.kind = SjisKind::NotSjis;
  return c;
}

ConsoleStep ConsoleStepAt(std::string_view text, int offset) {
  return ConsoleStepAt(text.data() + offset, text.data() + text.size());
}

ConsoleStep ConsoleStepAt(const char* at, const char* end) {
  // SjisCells looks at the second byte itself: a pair with no JIS code, a bad second byte
  // among them, has no cells.
  auto lead = static_cast<std::uint8_t>(*at);
  if (!text::IsSjisLead(lead) || at + 1 == end) return {1, 1};
  pc98::CellPair cells = pc98::SjisCells(lead, static_cast<std::uint8_t>(at[1]));
  if (cells.width == 0) return {1, 1};
  return {cells.width, 2};
}

} // namespace setkit
