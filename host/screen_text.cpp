#include "host/screen_text.h"

#include "pc98/text_cells.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace host {

void RowText(const std::uint16_t* row, CellText out[pc98::TextColumns]) {
  for (int column = 0; column < pc98::TextColumns;) {
    pc98::CellChar c = pc98::ReadCell(row, pc98::TextColumns, column);
    char32_t cp = 0;
    if (c.kind == pc98::CellKind::Ank)
      cp = text::AnkToUnicode(static_cast<std::uint8_t>(c.code));
    else if (c.kind != pc98::CellKind::Stray)
      cp = text::JisToUnicode(c.code);
    if (c.kind == pc98::CellKind::Wide) {
      // A full-width character without a Unicode form still covers two columns.
      out[column] = {cp ? cp : U'\u3000', 2};
      out[column + 1] = {0, 0};
    } else {
      out[column] = {cp ? cp : U' ', 1};
    }
    column += c.width;
  }
}

std::string RowUtf8(const std::uint16_t* row) {
  std::string text;
  AppendRowUtf8(row, text);
  return text;
}

void AppendRowUtf8(const std::uint16_t* row, std::string& out) {
  CellText cells[pc98::TextColumns];
  RowText(row, cells);
  // The row is put together here and appended once: a string grown a byte at a time costs
  // more than the reading of the cells.
  char line[pc98::TextColumns * text::MaxUtf8Bytes];
  int length = 0, kept = 0; // kept: up to the last character that is not a space
  for (const CellText& c : cells) {
    if (c.width == 0) continue;
    length += text::EncodeUtf8(c.cp, line + length);
    if (c.cp != U' ') kept = length;
  }
  out.append(line, kept);
}

} // namespace host
