/*
 * Reads Aiken text, where a question is followed by lettered options and an ANSWER line, into a
 * QuestionTable. Lines splits the text and has Classify give each line a kind without looking at
 * its neighbours. AikenReader then walks the lines in order: it takes a title block if there is
 * one, and after that a text line opens a question, options fill its choices and the ANSWER line
 * closes it. Errors are reported and reading goes on, so one pass can find several. Each character
 * keeps its place in the author's file throughout, which lets later messages point at it.
 */
#include "tools/setkit/import_aiken.h"

#include "tools/setkit/import_csv.h"
#include "tools/setkit/wording.h"

namespace setkit {

namespace {

enum class LineKind { Blank, Text, Option, Answer };

struct AikenLine {
  int number = 0;
  LineKind kind = LineKind::Blank;
  // Stays 0 when an ANSWER line gives no letter, and is '?' when it gives more than one character.
  char letter = 0; // of an option or an answer
  TableText text;  // the question text, the option's text, or the whole answer line
  TextPlace letter_at;
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// The line without the blanks at its ends, each character placed.
TableText Trimmed(std::string_view line, int number) {
  std::size_t from = 0, to = line.size();
  while (from < to && IsSpace(line[from])) ++from;
  while (to > from && IsSpace(line[to - 1])) --to;
  // Columns count from 1, so text after two leading blanks starts at column 3.
  return PlacedText(line.substr(from, to - from), {number, static_cast<int>(from) + 1});
}

// The rest of `t` from its character `k` on.
TableText Tail(const TableText& t, int k) {
  // `k` counts characters, not bytes, so the byte offset is found by decoding the characters that
  // are skipped.
  TableText out;
  int offset = 0;
  for (int c = 0; c < k; ++c) offset += DecodeUtf8(t.utf8, offset).length;
  out.start = k < static_cast<int>(t.places.size()) ? t.places[k] : TextPlace{};
  for (int c = k; c < static_cast<int>(t.places.size()); ++c) {
    int n = DecodeUtf8(t.utf8, offset).length;
    out.Append(std::string_view(t.utf8).substr(offset, n), t.places[c]);
    offset += n;
  }
  // With nothing left, the empty text is placed just after the last character: the option line
  // "A." gives an empty text at column 3.
  if (out.places.empty() && !t.places.empty()) {
    out.start = t.places.back();
    ++out.start.column;
  }
  return out;
}

// For example, "answer : b" is an Answer with letter 'B', its letter_at nine columns after the
// start of the text. Columns can be reckoned from the byte index because all that precedes the
// letter is ASCII.
AikenLine Classify(std::string_view line, int number) {
  AikenLine l;
  l.number = number;
  l.text = Trimmed(line, number);
  const std::string& s = l.text.utf8;
  if (s.empty()) return l;
  l.kind = LineKind::Text;
  // "ANSWER:" in any case, blanks allowed around the colon and the letter.
  std::string head;
  // Clearing bit 20h turns lower-case ASCII letters into capitals and leaves capitals as they are.
  for (std::size_t i = 0; i < s.size() && i < 6; ++i) head += static_cast<char>(s[i] & ~0x20);
  if (head == "ANSWER") {
    std::size_t i = 6;
    while (i < s.size() && IsSpace(s[i])) ++i;
    // Without a colon the line falls through to the tests below, so "Answers vary" remains
    // ordinary text.
    if (i < s.size() && s[i] == ':') {
      ++i;
      while (i < s.size() && IsSpace(s[i])) ++i;
      l.kind = LineKind::Answer;
      l.letter = i < s.size() ? s[i] : 0;
      if (l.letter >= 'a' && l.letter <= 'z') l.letter = static_cast<char>(l.letter - 'a' + 'A');
      l.letter_at = {number, l.text.start.column + static_cast<int>(i)};
      // TakeAnswer accepts A to C only, so '?' makes it reject "ANSWER: B." or "ANSWER: A B". A
      // letter of several bytes, such as a full-width one, ends up here too.
      if (i + 1 < s.size()) l.letter = '?'; // more than one letter
      return l;
    }
  }
  // The letter must be a capital, with a blank or the line's end after the mark: "A.B" and "a. x"
  // are text. Letters past C count as options here, and TakeAnswer later rejects the surplus.
  if (s.size() >= 2 && s[0] >= 'A' && s[0] <= 'Z' && (s[1] == '.' || s[1] == ')') &&
      (s.size() == 2 || IsSpace(s[2]))) {
    l.kind = LineKind::Option;
    l.letter = s[0];
    // Must be taken before Tail replaces the text, whose start then lies beyond the letter.
    l.letter_at = l.text.start;
    int k = 2;
    while (k < static_cast<int>(s.size()) && IsSpace(s[k])) ++k;
    l.text = Tail(l.text, k);
  }
  return l;
}

std::vector<AikenLine> Lines(std::string_view utf8) {
  std::vector<AikenLine> lines;
  int number = 1;
  // Blank lines are kept, since the title block depends on them and the numbers must match the
  // file. Text ending in a line feed gives no extra line, and empty text gives none at all.
  for (std::size_t at = 0; at <= utf8.size(); ++number) {
    std::size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    if (at == utf8.size() && end == at) break; // nothing after the last line end
    lines.push_back(Classify(utf8.substr(at, end - at), number));
    at = end + 1;
  }
  return lines;
}

// Serves a single Read. The table is filled even when errors are found, so the return value alone
// tells whether it can be used.
class AikenReader {
public:
  AikenReader(const std::string& file, QuestionTable& table, Report& report)
      : file_(file), table_(table), report_(report) {}

  bool Read(const std::vector<AikenLine>& lines) {
    std::size_t at = ReadTitleBlock(lines);
    for (; at < lines.size(); ++at) {
      const AikenLine& l = lines[at];
      switch (l.kind) {
      case LineKind::Blank:
        break;
      case LineKind::Text:
        TakeText(l);
        break;
      case LineKind::Option:
        TakeOption(l);
        break;
      case LineKind::Answer:
        TakeAnswer(l);
        break;
      }
    }
    // Only an ANSWER line closes a question, so at most the last one can still be open here.
    if (open_) Unanswered();
    return ok_;
  }

private:
  const std::string& file_;
  QuestionTable& table_;
  Report& report_;
  bool ok_ = true;
  bool open_ = false; // a question is being read, its ANSWER line still to come
  // Counts every option of the question, also those past the third, which are not stored.
  int options_ = 0;
  bool options_in_order_ = true;

  // Needs at least one question in the table; callers reach it only after Start has run.
  TableQuestion& Current() { return table_.questions.back(); }
  std::string Name() const { return "question " + std::to_string(table_.questions.size()); }
  // The question's name, and its line when the message stands on another.
  std::string NameAt(int line) {
    if (line == Current().line) return Name();
    return Name() + " (line " + std::to_string(Current().line) + ")";
  }
  void Error(int line, const std::string& text) {
    report_.Error(file_, line, text);
    ok_ = false;
  }

  // One or two lines of text, then a blank line and no option: the title and the description.
  std::size_t ReadTitleBlock(const std::vector<AikenLine>& lines) {
    // Returns the index at which the questions begin. 0 means there is no title block, and the
    // same lines are then read as questions; a real block always ends above 0.
    std::size_t first = 0;
    while (first < lines.size() && lines[first].kind == LineKind::Blank) ++first;
    std::size_t end = first;
    while (end < lines.size() && lines[end].kind == LineKind::Text) ++end;
    if (end == first || end - first > 2 || end >= lines.size() ||
        lines[end].kind != LineKind::Blank)
      return 0;
    std::size_t next = end;
    while (next < lines.size() && lines[next].kind == LineKind::Blank) ++next;
    // An option or ANSWER line after the gap shows that the text above was a question, not a
    // title.
    if (next < lines.size() && lines[next].kind != LineKind::Text) return 0;
    for (std::size_t k = first; k < end; ++k) {
      TableText text = lines[k].text;
      TableText* into = k == first ? &table_.title : &table_.description;
      // "title: TEXT", "タイトル：TEXT"
      std::size_t colon = text.utf8.find(':');
      std::size_t wide = text.utf8.find("\xEF\xBC\x9A");
      // npos is the largest value, so the smaller of the two is the colon that comes first, or the
      // only one present.
      std::size_t cut = colon < wide ? colon : wide;
      if (cut != std::string::npos) {
        // If the words before the colon name neither the title nor the description, the line keeps
        // its full text and goes by its position.
        TableColumn key = ColumnNamed(text.utf8.substr(0, cut));
        if (key == TableColumn::Title || key == TableColumn::Description) {
          into = key == TableColumn::Title ? &table_.title : &table_.description;
          // `cut` is a byte offset but Tail takes characters: タイトル is 12 bytes and 4 characters.
          // The one added below skips the colon, whichever its width.
          int k_chars = 0;
          for (std::size_t b = 0; b < cut; b += DecodeUtf8(text.utf8, static_cast<int>(b)).length)
            ++k_chars;
          TableText rest = Tail(text, k_chars + 1);
          int skip = 0;
          while (skip < static_cast<int>(rest.utf8.size()) && IsSpace(rest.utf8[skip])) ++skip;
          text = Tail(rest, skip);
        }
      }
      *into = text;
    }
    return end;
  }

  void Start(const AikenLine& l) {
    TableQuestion q;
    q.line = l.number;
    q.fields[0] = l.text;
    // Choices and answer start out at the question's own place, so a field that never gets a line
    // of its own still has one to be reported on.
    for (int f = 1; f < 5; ++f) q.fields[f].start = {l.number, l.text.start.column};
    table_.questions.push_back(q);
    open_ = true;
    options_ = 0;
    options_in_order_ = true;
  }

  void TakeText(const AikenLine& l) {
    if (!open_) return Start(l);
    // The stray line is left out and the question stays open, so its remaining options and answer
    // are still read.
    if (options_ > 0) {
      Error(l.number, "a line of text among the options of " + NameAt(l.number) +
                          "; an option starts with its letter and a full stop (\"B. \"), and "
                          "the import cannot tell what this line is; make it an option, or join "
                          "it to the option above");
      return;
    }
    // The question goes on over another line: one record, as the game shows it.
    TableText& q = Current().fields[0];
    ++q.joined_breaks;
    // A line break between two printable ASCII characters becomes a space, so "What is" and
    // "this?" do not run together. Where either side is Japanese text, nothing is put between.
    bool ascii_both = !q.utf8.empty() && q.utf8.back() > 0x20 && q.utf8.back() < 0x7F &&
                      !l.text.utf8.empty() && l.text.utf8[0] > 0x20 && l.text.utf8[0] < 0x7F;
    if (ascii_both) q.Append(" ", l.text.start);
    // Appended one character at a time so that each keeps its place on its own line.
    for (int c = 0, offset = 0; c < static_cast<int>(l.text.places.size()); ++c) {
      int n = DecodeUtf8(l.text.utf8, offset).length;
      q.Append(std::string_view(l.text.utf8).substr(offset, n), l.text.places[c]);
      offset += n;
    }
  }

  void TakeOption(const AikenLine& l) {
    if (!open_) {
      Error(l.number, "option " + std::string(1, l.letter) +
                          ". with no question before it; the import cannot tell which question "
                          "it belongs to; put the question's line above its options");
      return;
    }
    char expected = static_cast<char>('A' + options_);
    // Reported once per question, as a single skipped letter would put all the following ones out
    // of step.
    if (l.letter != expected && options_in_order_) {
      Error(l.number, "option " + std::string(1, l.letter) + ". of " + NameAt(l.number) +
                          " where " + std::string(1, expected) +
                          ". comes next; the game numbers the choices 1 to 3 in order, and the "
                          "answer letter would name another choice; letter the options A., B., "
                          "C. in order");
      options_in_order_ = false;
    }
    // The choice is filled by position, not by letter, and a fourth option is counted without
    // being stored.
    if (options_ < 3) Current().fields[1 + options_] = l.text;
    ++options_;
  }

  void TakeAnswer(const AikenLine& l) {
    if (!open_) {
      Error(l.number, "an ANSWER line with no question before it; the import cannot tell "
                      "which question it answers; put the question and its options A. to C. "
                      "above it");
      return;
    }
    // Closed before the checks, so that after a faulty answer the next text line opens a new
    // question instead of joining this one.
    open_ = false;
    if (options_ != 3) {
      Error(Current().line,
            Name() + " has " + Count(options_, "option", "options") +
                ", the game shows exactly three; " +
                (options_ < 3 ? "write options A. to C." : "keep three options, A. to C."));
      return;
    }
    if (l.letter < 'A' || l.letter > 'C') {
      // Quotes everything from the letter to the end of the line, so "ANSWER: A or B" is reported
      // as "A or B".
      std::string given =
          l.letter == 0 ? "no letter"
                        : "\"" + Tail(l.text, l.letter_at.column - l.text.start.column).utf8 + "\"";
      Error(l.number, "the ANSWER line of " + NameAt(l.number) + " gives " + given +
                          "; the game would judge every answer wrong; write ANSWER: and A, B "
                          "or C, the letter of the right option");
      return;
    }
    // The table holds the answer as a choice number: B becomes "2", placed where the author wrote
    // the letter.
    Current().fields[4] =
        PlacedText(std::string(1, static_cast<char>('1' + (l.letter - 'A'))), l.letter_at);
  }

  void Unanswered() {
    Error(Current().line, Name() + " has no ANSWER line; the game would judge every answer wrong; "
                                   "add \"ANSWER: \" and the letter of the right option after "
                                   "its options");
  }
};

} // namespace

bool ReadAikenTable(const std::string& file, std::string_view utf8, QuestionTable& table,
                    Report& report) {
  return AikenReader(file, table, report).Read(Lines(utf8));
}

// Uses the same Classify as the reader, so a line that decides the format here is also read as an
// ANSWER line later. One such line anywhere is enough.
bool LooksLikeAiken(std::string_view utf8) {
  for (const AikenLine& l : Lines(utf8))
    if (l.kind == LineKind::Answer) return true;
  return false;
}

} // namespace setkit
