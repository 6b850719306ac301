// Full-width katakana as the half-width ones they are made of, for the kana that the half-width
// set lacks (the one-cell kana of NEC row 10): the base kana, a combining sound mark and
// whether the kana is the small form of its base.
#pragma once

namespace text {

inline constexpr char32_t VoicedMark = 0x3099, SemiVoicedMark = 0x309A; // combining

struct KanaParts {
  char32_t base = 0;  // a half-width katakana, U+FF66..U+FF9D
  char32_t mark = 0;  // VoicedMark, SemiVoicedMark or 0
  bool small = false; // ヵ ヶ ヮ: the small form of the base
};

// False for a character with no such parts (ヰ and ヱ, which have no half-width base, and
// anything that is no katakana of this kind).
bool HalfWidthParts(char32_t kana, KanaParts& parts);

} // namespace text
