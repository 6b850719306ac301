// One-cell glyphs of the PC-98's character ROM that no font here has in 8 dots, drawn here:
// the ANK 円年月日時分秒, the quotes and brackets of NEC row 11 that Unicode has only full width
// (〝〟〔〕〈〉《》『』【】), and the kana of NEC row 10, each put together from the ANK glyph
// of its half-width base (with its sound mark, or made small) or, for ヰ and ヱ, drawn whole.
#pragma once

#include "host/pcf_font.h"

namespace host {

// The glyph of `cp` in the left 8 dots of `rows`, with `ank` the ANK font (by byte) the kana
// are made from; false, and the rows left as they were, for a character not drawn here.
bool DrawOneCellGlyph(char32_t cp, const PcfFont& ank, GlyphRows& rows);

} // namespace host
