// The checks of a source as the converter reads it: its lines, the bytes the converter drops
// or stops at, and the lines it cuts into more than one record.

#include "common/question_file.h"
#include "tools/setkit/check.h"
#include "tools/setkit/check_count.h"
#include "tools/setkit/check_records.h"
#include "tools/setkit/forge_model.h"
#include "tools/setkit/record_roles.h"
#include "tools/setkit/wording.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace setkit {

namespace {

struct SourceLine {
  int start = 0;
  int end = 0; // before the line feed
  bool has_line_end = false;
};

void SplitLines(std::string_view text, std::vector<SourceLine>& lines) {
  lines.clear();
  std::size_t start = 0;
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', start)) {
    lines.push_back({static_cast<int>(start), static_cast<int>(i), true});
    start = i + 1;
  }
  if (start < text.size())
    lines.push_back({static_cast<int>(start), static_cast<int>(text.size()), false});
}

// CRs that do not end a line: the converter drops them wherever they stand, so a file of
// CR-only line ends reads as one long line.
bool HasOnlyCrLineEnds(std::string_view text) {
  if (text.find('\n') != std::string_view::npos) return false;
  for (std::size_t i = text.find('\r'); i != std::string_view::npos && i + 1 < text.size();
       i = text.find('\r', i + 1))
    if (text[i + 1] != '\r') return true;
  return false;
}

// Positions first, first + 1, ... for `count` more bytes.
void AppendPositions(std::vector<int>& where, int first, int count) {
  std::size_t from = where.size();
  where.resize(from + static_cast<std::size_t>(count));
  std::iota(where.begin() + static_cast<std::ptrdiff_t>(from), where.end(), first);
}

// Where the next of the bytes the converter does not take as they are (CR, 1Ah, zero) stands,
// from `from` on; `end` when there is none before it. Each byte's next place is looked for only
// once the search has passed it, so a line is searched through once for each.
class SpecialBytes {
public:
  SpecialBytes(std::string_view text, int end) : text_(text), end_(end) {}
  int Next(int from) {
    int next = end_;
    for (int b = 0; b < 3; ++b) {
      if (at_[b] < from) at_[b] = Find(Bytes[b], from);
      next = std::min(next, at_[b]);
    }
    return next;
  }

private:
  static constexpr char Bytes[3] = {'\r', 0x1A, 0};
  std::string_view text_;
  int end_;
  int at_[3] = {-1, -1, -1};
  int Find(char c, int from) const {
    const void* p = std::memchr(text_.data() + from, c, static_cast<std::size_t>(end_ - from));
    return p ? static_cast<int>(static_cast<const char*>(p) - text_.data()) : end_;
  }
};

// One line as the converter reads it.
struct LineFacts {
  Entry entry;         // the text, without CRs, zero bytes and 1Ah
  int read_length = 0; // bytes the converter reads of it (CRs dropped)
  int lone_crs = 0, first_cr = 0;
  int stops = 0, first_stop = 0; // 1Ah bytes
  int zeros = 0, first_zero = 0;
};

class SourceChecker {
public:
  // `conv` gives the author's positions of the bytes (nullptr: the bytes are the author's);
  // `count_lines` is false for a table, whose questions are counted instead.
  SourceChecker(const std::string& file, std::string_view text, const Utf8Conversion* conv,
                bool count_lines, Report& report)
      : file_(file), text_(text), columns_(conv ? &conv->columns : nullptr),
        author_lines_(conv && !conv->lines.empty() ? &conv->lines : nullptr),
        count_lines_(count_lines), report_(report) {}

  void Run() {
    if (HasOnlyCrLineEnds(text_)) {
      report_.Error(file_, 1,
                    "the lines end with CR alone; the converter drops every CR and reads the "
                    "whole file as one line; save the file with CR LF or LF line ends");
      return;
    }
    SplitLines(text_, lines_);
    EntrySet set;
    set.file = file_;
    set.position_word = columns_ ? "column" : "byte";
    set.line_word = "line";
    set.own_lines = author_lines_ != nullptr;
    bool extra_text = false;
    facts_.reserve(lines_.size());
    set.entries.reserve(std::min(lines_.size(), std::size_t{RecordCount}));
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
      facts_.push_back(ReadLine(lines_[i], set.kept));
      if (author_lines_) facts_.back().entry.line = LineNumber(i);
      CheckLineBytes(i);
      // Only the entry's text is looked at again, and only past the set.
      if (i < RecordCount)
        set.entries.push_back(std::move(facts_[i].entry));
      else
        extra_text = extra_text || !facts_[i].entry.text.empty();
    }
    CheckSplits();
    if (count_lines_)
      CheckCount(file_, "line", static_cast<int>(lines_.size()), extra_text, report_);
    CheckEntries(set, report_);
  }

private:
  const std::string& file_;
  std::string_view text_;
  const std::vector<int>* columns_;
  const std::vector<int>* author_lines_;
  bool count_lines_;
  Report& report_;
  std::vector<SourceLine> lines_;
  std::vector<LineFacts> facts_;
  std::string moves_; // what moves because of a split line, reused

  int Where(const SourceLine& line, int index) const {
    return columns_ ? (*columns_)[index] : index - line.start + 1;
  }
  // The line messages about source line `i` name in the author's file.
  int LineNumber(int i) const { return author_lines_ ? (*author_lines_)[lines_[i].start] : i + 1; }
  // "byte 7", or "line 3, column 7" for a byte on another line of the author's file.
  void AppendPosition(std::string& m, int line, int index) const {
    if (author_lines_ && (*author_lines_)[index] != LineNumber(line))
      Append(m, "line ", (*author_lines_)[index], ", ");
    Append(m, columns_ ? "column " : "byte ", Where(lines_[line], index));
  }
  // Where a byte is first met on the line, and how often more.
  void AppendFirst(std::string& m, int line, int index, int count) const {
    AppendPosition(m, line, index);
    if (count > 1)
      Append(m, " (and ", CountOf(count - 1, "more time", "more times"), " in this line)");
  }

  // The line's text is a view of the input where the converter takes every byte as it stands;
  // otherwise what it takes is written into `kept`, which has room for the whole input.
  LineFacts ReadLine(const SourceLine& line, std::string& kept) const {
    int end = line.end;
    while (end > line.start && text_[end - 1] == '\r') --end; // part of the line end
    LineFacts f;
    SpecialBytes special(text_, end);
    std::string* taken = nullptr;
    std::size_t from = 0;
    if (special.Next(line.start) < end) {
      if (kept.capacity() < text_.size()) kept.reserve(text_.size()); // once, before any view
      taken = &kept;
      from = kept.size();
    }
    if (columns_) f.entry.where.reserve(static_cast<std::size_t>(end - line.start));
    if (author_lines_) f.entry.lines.reserve(static_cast<std::size_t>(end - line.start));
    // The bytes' own positions need no list until a byte before them has been dropped.
    bool shifted = false;
    for (int k = line.start; k < end; ++k) {
      // The bytes up to the next special one are taken as they are, all at once.
      int plain = special.Next(k);
      if (plain > k) {
        f.read_length += plain - k;
        if (taken) taken->append(text_.data() + k, static_cast<std::size_t>(plain - k));
        if (columns_) {
          f.entry.where.insert(f.entry.where.end(), columns_->begin() + k,
                               columns_->begin() + plain);
        } else if (shifted) {
          AppendPositions(f.entry.where, k - line.start + 1, plain - k);
        }
        if (author_lines_)
          f.entry.lines.insert(f.entry.lines.end(), author_lines_->begin() + k,
                               author_lines_->begin() + plain);
        k = plain;
        if (k == end) break;
      }
      if (!columns_ && !shifted) {
        shifted = true;
        f.entry.where.reserve(static_cast<std::size_t>(end - line.start));
        AppendPositions(f.entry.where, 1, static_cast<int>(taken->size() - from));
      }
      char c = text_[k];
      if (c == '\r') {
        if (f.lone_crs++ == 0) f.first_cr = k;
        continue;
      }
      ++f.read_length;
      if (c == 0x1A) {
        if (f.stops++ == 0) f.first_stop = k;
      } else if (f.zeros++ == 0) { // the only other special byte
        f.first_zero = k;
      }
    }
    f.entry.text = taken ? std::string_view(*taken).substr(from)
                         : text_.substr(static_cast<std::size_t>(line.start),
                                        static_cast<std::size_t>(end - line.start));
    return f;
  }

  void CheckLineBytes(int i) {
    const LineFacts& f = facts_[i];
    if (f.lone_crs > 0)
      ErrorAtFirst(i, "carriage return", f.first_cr, f.lone_crs,
                   " inside the line; the converter drops it, so the text on either side "
                   "runs together; remove it");
    if (f.stops > 0)
      ErrorAtFirst(i, "byte 0x1A", f.first_stop, f.stops,
                   "; the converter stops reading the file there, so the rest of this "
                   "line and every later line never reach the question file; remove it");
  }

  // "WHAT at POSITION (and N more times in this line)" and the rest, an error of line `i`.
  template <typename... Rest>
  void ErrorAtFirst(int i, std::string_view what, int index, int count, const Rest&... rest) {
    std::string& m = report_.Draft();
    Append(m, what, " at ");
    AppendFirst(m, i, index, count);
    Append(m, rest...);
    report_.Error(file_, LineNumber(i), m);
  }

  // Lines the converter turns into more than one record, and what moves because of them.
  void CheckSplits() {
    int first = 0; // the record the game reads the current line as
    for (int i = 0; i < static_cast<int>(lines_.size()) && i < RecordCount; ++i) {
      const LineFacts& f = facts_[i];
      int pieces = ForgeRowsForLine(f.read_length, lines_[i].has_line_end);
      int records = pieces + f.zeros;
      int next = first + records;
      if (records > 1) {
        std::string& moves = moves_;
        moves.clear();
        AppendMoves(moves, i, first, next, records - 1);
        if (f.read_length > LongestLine) {
          std::string& m = report_.Draft();
          if (author_lines_)
            Append(m, RoleText{i}, " is ");
          else
            Append(m, "the line is ");
          Append(m, f.read_length, " bytes, longer than 126; the converter cuts it into ");
          AppendPieces(m, f.read_length, pieces);
          Append(m, ", ", moves, "; shorten it to 126 bytes");
          report_.Error(file_, LineNumber(i), m);
        }
        if (f.zeros > 0)
          ErrorAtFirst(i, "zero byte", f.first_zero, f.zeros,
                       "; the converter ends the record there and makes the rest of the "
                       "line a record of its own, ",
                       moves, "; remove it");
      }
      first = next;
    }
  }

  static void AppendPieces(std::string& m, int length, int pieces) {
    int last = length - (pieces - 1) * (ForgeRowSize - 1);
    // A line of thousands of bytes is counted, not listed piece by piece.
    constexpr int Listed = 4;
    if (pieces - 1 > Listed) {
      Append(m, pieces - 1, " records of 127 bytes and ");
      if (last == 0)
        Append(m, "an empty one");
      else
        Append(m, "one of ", last, " bytes");
      return;
    }
    Append(m, "records of ");
    for (int k = 0; k + 1 < pieces; ++k) Append(m, k ? ", " : "", "127");
    if (last == 0)
      Append(m, " bytes and an empty one");
    else
      Append(m, " and ", last, " bytes");
  }

  // "line 8 (choice 1 of question 2)", or the record's name alone where the author's lines are
  // not one a record.
  void AppendLineName(std::string& m, int i) const {
    if (author_lines_)
      Append(m, RoleText{i}, " (line ", LineNumber(i), ")");
    else
      Append(m, "line ", i + 1, " (", RoleText{i}, ")");
  }

  void AppendMoves(std::string& m, int i, int first, int next, int added) const {
    auto as = [&](int record) {
      if (record < RecordCount)
        Append(m, RoleText{record});
      else
        Append(m, "nothing (it comes after the set)");
    };
    if (i + 1 < static_cast<int>(lines_.size()) && i + 1 < RecordCount) {
      Append(m, author_lines_ ? "so every later record" : "so every later line", " moves down ",
             CountOf(added, "record", "records"), ": the game reads ");
      AppendLineName(m, i + 1);
      Append(m, " as ");
      as(next);
      return;
    }
    Append(m, "and the game reads the rest as ");
    as(first + 1);
  }
};

} // namespace

void CheckConvertedSource(const std::string& file, const Utf8Conversion& conv, Report& report) {
  for (const ConversionProblem& p : conv.problems)
    report.Add({file, p.line, p.column, Severity::Error, p.text});
  SourceChecker(file, conv.sjis, &conv, true, report).Run();
}

void CheckTableSource(const std::string& file, const Utf8Conversion& conv, Report& report) {
  for (const ConversionProblem& p : conv.problems)
    report.Add({file, p.line, p.column, Severity::Error, p.text});
  SourceChecker(file, conv.sjis, &conv, false, report).Run();
}

void CheckShiftJisSource(const std::string& file, std::string_view bytes, Report& report) {
  SourceChecker(file, bytes, nullptr, true, report).Run();
}

void CheckUtf8Source(const std::string& file, std::string_view bytes, Report& report) {
  report.Note(file, "UTF-8 source, checked as setkit import converts it (setforge reads only "
                    "the Shift-JIS result)");
  CheckConvertedSource(file, ConvertUtf8Source(bytes), report);
}

} // namespace setkit
