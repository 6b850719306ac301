#include "tools/setkit/line_breaks.h"

#include "common/game_facts.h"
#include "common/question_file.h"
#include "text/sjis.h"
#include "text/unicode.h"
#include "tools/setkit/record_roles.h"
#include "tools/setkit/screen_layout.h"
#include "tools/setkit/wording.h"

#include <algorithm>
#include <array>
#include <span>

namespace setkit {

namespace {

// Closing brackets and quotes, the stops and marks that close a phrase, the prolonged sound
// mark, iteration marks, small kana and the sound marks, full-width and half-width.
constexpr char32_t KeptOffRowStart[] = {
    U'）', U'〕', U'］', U'｝', U'〉', U'》', U'」', U'』', U'】', U'〙', U'〗', U'〟',
    U'’',  U'”',  U'｠', U'｣',  U')',  U']',  U'}',  U'、', U'。', U'，', U'．', U'・',
    U'：', U'；', U'？', U'！', U'､',  U'｡',  U'･',  U',',  U'.',  U':',  U';',  U'?',
    U'!',  U'ー', U'ｰ',  U'ヽ', U'ヾ', U'ゝ', U'ゞ', U'々', U'〻', U'〃', U'ぁ', U'ぃ',
    U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ', U'ゖ', U'ァ', U'ィ',
    U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'ｧ',  U'ｨ',
    U'ｩ',  U'ｪ',  U'ｫ',  U'ｬ',  U'ｭ',  U'ｮ',  U'ｯ',  U'゛', U'゜', U'ﾞ',  U'ﾟ',
};

// Opening brackets and quotes, which belong with what follows them.
constexpr char32_t KeptOffRowEnd[] = {
    U'（', U'〔', U'［', U'｛', U'〈', U'《', U'「', U'『', U'【', U'〘',
    U'〖', U'〝', U'‘',  U'“',  U'｟', U'｢',  U'(',  U'[',  U'{',
};

// The same, sorted, for a search that takes a handful of steps rather than one for each entry.
template <std::size_t N> constexpr std::array<char32_t, N> Sorted(const char32_t (&set)[N]) {
  std::array<char32_t, N> out;
  std::copy(set, set + N, out.begin());
  std::sort(out.begin(), out.end());
  return out;
}
constexpr auto RowStartSorted = Sorted(KeptOffRowStart);
constexpr auto RowEndSorted = Sorted(KeptOffRowEnd);

template <std::size_t N> bool In(char32_t cp, const std::array<char32_t, N>& set) {
  return std::binary_search(set.begin(), set.end(), cp);
}

char32_t UnicodeOf(const PlacedChar& c) {
  auto lead = static_cast<std::uint8_t>(c.bytes[0]);
  if (c.length == 2)
    return text::JisToUnicode(text::SjisToJis(lead, static_cast<std::uint8_t>(c.bytes[1])));
  return text::AnkToUnicode(lead);
}

bool IsWordCharacter(char32_t cp) {
  return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
}

// Marks that stand inside a word or a number between its letters: 29.5, 1,000, X-ray, it's.
bool IsWordJoiner(char32_t cp) {
  return cp == '.' || cp == ',' || cp == '-' || cp == '\'';
}

std::string Bytes(const PlacedChar& c) {
  return std::string(c.bytes, static_cast<std::size_t>(c.length));
}

// The widest row a text is laid out on: the title menu's, the whole screen.
constexpr int ScreenColumns = 80;

// One row of the window as it reads: the characters on it in column order, blanks where
// nothing was written. The cursor never goes up, so the row's characters stand together in
// placed[begin..end), around `at`, which is on it. Walked by pointer, as in WindowCursor::Write.
std::string RowText(const PlacedChar* begin, const PlacedChar* end, const PlacedChar* at) {
  int row = at->row;
  const PlacedChar *from = at, *to = at + 1;
  while (from != begin && (from - 1)->row == row) --from;
  while (to != end && to->row == row) ++to;
  bool in_order = true; // as written left to right, the common case: nothing written over
  for (const PlacedChar* c = from + 1; c < to && in_order; ++c)
    in_order = c->column >= (c - 1)->column + (c - 1)->width;
  std::string out;
  if (in_order) {
    int column = 1;
    for (const PlacedChar* c = from; c != to; ++c) {
      out.append(static_cast<std::size_t>(c->column - column), ' ');
      out.append(c->bytes, static_cast<std::size_t>(c->length));
      column = c->column + c->width;
    }
    return out;
  }
  // A carriage return took the cursor back along the row: the console writes each cell
  // afresh, so the later write is what shows. It leaves the other half of a full-width
  // character it writes over half of in its cell, half a glyph, which reads as a blank.
  const PlacedChar* cells[ScreenColumns] = {};
  int last = 0;
  for (const PlacedChar* c = from; c != to; ++c) {
    int first = std::max(c->column, 1), stop = std::min(c->column + c->width, ScreenColumns + 1);
    for (int k = first; k < stop; ++k) cells[k - 1] = c;
    last = std::max(last, stop - 1);
  }
  for (int k = 1; k <= last;) {
    const PlacedChar* c = cells[k - 1];
    bool whole = c && c->column == k && k + c->width - 1 <= last;
    for (int i = 1; whole && i < c->width; ++i) whole = cells[k - 1 + i] == c;
    if (whole) {
      out.append(c->bytes, static_cast<std::size_t>(c->length));
      k += c->width;
    } else {
      out += ' ';
      ++k;
    }
  }
  return out;
}

// The word of half-width letters and digits around the break between chars[k - 1] and
// chars[k], or empty when the break does not fall inside one, or inside one wider than a row,
// which no wording keeps whole.
std::string WordAcross(std::span<const PlacedChar> chars, int k, int row_columns) {
  auto word = [&](int i) {
    return i >= 0 && i < static_cast<int>(chars.size()) && IsWordCharacter(UnicodeOf(chars[i]));
  };
  auto joiner = [&](int i) {
    return i > 0 && i + 1 < static_cast<int>(chars.size()) && IsWordJoiner(UnicodeOf(chars[i])) &&
           word(i - 1) && word(i + 1);
  };
  if (!(word(k) || joiner(k)) || !(word(k - 1) || joiner(k - 1))) return "";
  int from = k - 1, to = k;
  while (word(from - 1) || joiner(from - 1)) --from;
  while (word(to + 1) || joiner(to + 1)) ++to;
  if (to - from + 1 > row_columns) return "";
  std::string out;
  for (int i = from; i <= to; ++i) out += Bytes(chars[i]);
  return out;
}

// The bad breaks of every piece of `placed` other than the game's own text, piece p being
// record first_record + p. A piece is written in one go, so its characters stand together, and
// the pieces come in order: one pass over every character finds where a row ends inside one.
void FindIn(const PlacedChars& placed, int first_record, int scroll, int row_columns,
            std::vector<BadBreak>& found) {
  if (placed.empty()) return;
  const PlacedChar *const begin = placed.data(), *const end = begin + placed.size();
  const PlacedChar *from = begin, *to = begin; // the piece of the break last looked at
  int row = begin->row;
  for (const PlacedChar* at = begin + 1; at != end; ++at) {
    if (at->row == row) continue;
    row = at->row;
    const PlacedChar &a = *(at - 1), &b = *at;
    // A row the text itself starts with a control character is the author's own doing.
    if (b.piece < 0 || b.piece != a.piece || b.offset != a.offset + a.length) continue;
    if (at >= to) {
      for (from = at - 1; from != begin && (from - 1)->piece == b.piece;) --from;
      for (to = at + 1; to != end && to->piece == b.piece;) ++to;
    }
    std::span<const PlacedChar> chars(from, to);
    BadBreak bad;
    bad.record = first_record + b.piece;
    bad.offset = b.offset;
    std::string word = WordAcross(chars, static_cast<int>(at - from), row_columns);
    if (!word.empty()) {
      bad.kind = BreakKind::SplitsWord;
      bad.mark = word;
    } else if (In(UnicodeOf(b), RowStartSorted)) {
      bad.kind = BreakKind::StartsRow;
      bad.mark = Bytes(b);
    } else if (In(UnicodeOf(a), RowEndSorted)) {
      bad.kind = BreakKind::OpensAtRowEnd;
      bad.mark = Bytes(a);
      bad.offset = a.offset;
    } else {
      continue;
    }
    bad.upper = RowText(begin, end, &a);
    bad.lower = RowText(begin, end, &b);
    bad.window_row = scroll >= 0 ? a.row - scroll : 0;
    found.push_back(std::move(bad));
  }
}

} // namespace

void FindMenuBreaks(int record, std::string_view sjis, std::vector<BadBreak>& found) {
  // The title menu writes "1 " and the title from column 15, the description from column 19,
  // on rows of the whole screen; the play screen writes the title from column 3.
  WindowCursor cursor(ScreenColumns, record == 0 ? 17 : 19);
  PlacedChars placed;
  cursor.Write(sjis, 0, &placed);
  FindIn(placed, record, -1, ScreenColumns, found);
}

void FindScreenBreaks(int number, const PlacedChars& placed, int rows,
                      std::vector<BadBreak>& found) {
  int first = QuestionRecord(number);
  int scroll = rows > QuizWindowRows ? rows - QuizWindowRows : 0;
  FindIn(placed, first, scroll, QuizWindowColumns, found);
}

std::vector<BadBreak> FindBadBreaks(const std::vector<std::string>& records) {
  return FindBadBreaks(std::vector<std::string_view>(records.begin(), records.end()));
}

std::vector<BadBreak> FindBadBreaks(const std::vector<std::string_view>& records) {
  std::vector<BadBreak> found;
  PlacedChars placed; // one screen's, reused
  auto fits = [&](int r) {
    return r < static_cast<int>(records.size()) &&
           static_cast<int>(records[r].size()) <= FieldLimit(r);
  };
  if (fits(0)) FindMenuBreaks(0, records[0], found);
  if (fits(1)) FindMenuBreaks(1, records[1], found);
  for (int q = 1; q <= QuestionsPerSet; ++q) {
    int first = QuestionRecord(q);
    bool all = true;
    for (int r = first; r <= first + 3; ++r) all = all && fits(r);
    if (!all) continue;
    placed.clear();
    int rows = QuestionScreenRows(q, records[first], records[first + 1], records[first + 2],
                                  records[first + 3], &placed);
    FindScreenBreaks(q, placed, rows, found);
  }
  return found;
}

std::string BreakProblem(const BadBreak& b, const std::string& at) {
  std::string rows = "the game shows " + Quote(b.upper) + " over " + Quote(b.lower);
  switch (b.kind) {
  case BreakKind::StartsRow:
    return "wraps so that " + Quote(b.mark) + " (" + at + ") starts a row: " + rows +
           ", and Japanese typesetting never starts a row with " + Quote(b.mark) +
           "; reword the text so that the row breaks elsewhere";
  case BreakKind::OpensAtRowEnd:
    return "wraps so that " + Quote(b.mark) + " (" + at + ") ends a row: " + rows +
           ", the bracket parted from what it opens; reword the text so that the row breaks "
           "elsewhere";
  case BreakKind::SplitsWord:
    return "wraps inside the word " + Quote(b.mark) + " (" + at + "): " + rows +
           "; reword the text so that the word stands on one row";
  }
  return "";
}

} // namespace setkit
