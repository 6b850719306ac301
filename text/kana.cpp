/*
 * Splits a full-width katakana into its half-width base, sound mark and small flag by searching a
 * constant table from the start.
 */
#include "text/kana.h"

namespace text {
namespace {

struct Entry {
  char32_t kana;
  KanaParts parts;
};

// Rows with two parts leave `small` false; the last three have no mark and set it instead.
constexpr Entry Entries[] = {
    {U'ヴ', {U'ｳ', VoicedMark}}, {U'ガ', {U'ｶ', VoicedMark}},
    {U'ギ', {U'ｷ', VoicedMark}}, {U'グ', {U'ｸ', VoicedMark}},
    {U'ゲ', {U'ｹ', VoicedMark}}, {U'ゴ', {U'ｺ', VoicedMark}},
    {U'ザ', {U'ｻ', VoicedMark}}, {U'ジ', {U'ｼ', VoicedMark}},
    {U'ズ', {U'ｽ', VoicedMark}}, {U'ゼ', {U'ｾ', VoicedMark}},
    {U'ゾ', {U'ｿ', VoicedMark}}, {U'ダ', {U'ﾀ', VoicedMark}},
    {U'ヂ', {U'ﾁ', VoicedMark}}, {U'ヅ', {U'ﾂ', VoicedMark}},
    {U'デ', {U'ﾃ', VoicedMark}}, {U'ド', {U'ﾄ', VoicedMark}},
    {U'バ', {U'ﾊ', VoicedMark}}, {U'パ', {U'ﾊ', SemiVoicedMark}},
    {U'ビ', {U'ﾋ', VoicedMark}}, {U'ピ', {U'ﾋ', SemiVoicedMark}},
    {U'ブ', {U'ﾌ', VoicedMark}}, {U'プ', {U'ﾌ', SemiVoicedMark}},
    {U'ベ', {U'ﾍ', VoicedMark}}, {U'ペ', {U'ﾍ', SemiVoicedMark}},
    {U'ボ', {U'ﾎ', VoicedMark}}, {U'ポ', {U'ﾎ', SemiVoicedMark}},
    {U'ヵ', {U'ｶ', 0, true}},    {U'ヶ', {U'ｹ', 0, true}},
    {U'ヮ', {U'ﾜ', 0, true}},
};

} // namespace

bool HalfWidthParts(char32_t kana, KanaParts& parts) {
  for (const Entry& e : Entries)
    if (e.kana == kana) {
      parts = e.parts;
      return true;
    }
  // `parts` is left as it was, so a caller must look at the result before using it.
  return false;
}

} // namespace text
