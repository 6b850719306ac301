/*
 * Turns decoded CSV or TSV text into a QuestionTable in two passes. RowReader walks the text once,
 * character by character, and splits it into rows of cells, keeping the place of what it reads so
 * that later messages can point at it. TableReader then looks for the header row, takes the title
 * and description from the rows above it and one question from each filled row below. Both passes
 * write to the same Report and go on after many errors, so one run can show several.
 * LooksLikeDelimitedTable stands apart: a rough test that fills no table and reports nothing.
 */
#include "tools/setkit/import_csv.h"

#include "tools/setkit/wording.h"

#include <array>

namespace setkit {

namespace {

struct KnownName {
  TableColumn column;
  const char* folded; // as FoldedName leaves it
};

// Several spellings lead to one column. Each must be stored already folded, since ColumnNamed
// folds only the name it is given; an unfolded entry here would never match.
const KnownName KnownNames[] = {
    {TableColumn::Question, "question"},
    {TableColumn::Question, "問題"},
    {TableColumn::Question, "問題文"},
    {TableColumn::Question, "設問"},
    {TableColumn::Question, "質問"},
    {TableColumn::Question, "問"},
    {TableColumn::Choice1, "choice1"},
    {TableColumn::Choice1, "option1"},
    {TableColumn::Choice1, "選択肢1"},
    {TableColumn::Choice1, "選択1"},
    {TableColumn::Choice2, "choice2"},
    {TableColumn::Choice2, "option2"},
    {TableColumn::Choice2, "選択肢2"},
    {TableColumn::Choice2, "選択2"},
    {TableColumn::Choice3, "choice3"},
    {TableColumn::Choice3, "option3"},
    {TableColumn::Choice3, "選択肢3"},
    {TableColumn::Choice3, "選択3"},
    {TableColumn::Answer, "answer"},
    {TableColumn::Answer, "correct"},
    {TableColumn::Answer, "正解"},
    {TableColumn::Answer, "答え"},
    {TableColumn::Answer, "答"},
    {TableColumn::Answer, "解答"},
    {TableColumn::Answer, "正答"},
    {TableColumn::Answer, "正解番号"},
    {TableColumn::Title, "title"},
    {TableColumn::Title, "タイトル"},
    {TableColumn::Title, "題名"},
    {TableColumn::Title, "問題集名"},
    {TableColumn::Description, "description"},
    {TableColumn::Description, "説明"},
    {TableColumn::Description, "説明文"},
    {TableColumn::Description, "概要"},
};

// True for empty text as well, so an empty cell and a cell of spaces count the same everywhere
// below.
bool IsBlank(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == ' ' || utf8[i] == '\t') continue;
    if (utf8.substr(i, 3) == "\xE3\x80\x80") { // the full-width space
      // The full-width space is three bytes: two are skipped here and the third by the loop's own
      // step.
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

bool IsAsciiGraphic(std::string_view character) {
  return character.size() == 1 && character[0] > 0x20 && character[0] < 0x7F;
}

// "A" to "Z", "AA" on: the letters a spreadsheet gives its columns (index 0-based).
std::string ColumnLetters(int index) {
  std::string out;
  // There is no zero digit in column letters, hence the n - 1 in both places. Index 27 starts as n
  // = 28: 27 % 26 = 1 gives B, then n = 27 / 26 = 1 gives A in front, so "AB".
  for (int n = index + 1; n > 0; n = (n - 1) / 26) out.insert(out.begin(), 'A' + (n - 1) % 26);
  return out;
}

struct Cell {
  TableText text;
};

struct Row {
  std::vector<Cell> cells;
  // The line the row starts on; a quoted cell may carry the row over several more.
  int line = 0;
  TextPlace end; // just after its last character
  // A row of separators alone, such as ",,,,", is blank too, so padding rows left by a spreadsheet
  // are passed over.
  bool Blank() const {
    for (const Cell& c : cells)
      if (!IsBlank(c.text.utf8)) return false;
    return true;
  }
};

// Splits the text into rows of cells. A quote opens a quoted cell only as its first character;
// elsewhere it is text, as spreadsheets read it.
class RowReader {
public:
  RowReader(const std::string& file, std::string_view utf8, char separator, Report& report)
      : file_(file), text_(utf8), sep_(separator), report_(report) {}

  // A state machine over the characters of the text. It returns false after any error, but the
  // rows completed so far stay in `rows`, so the caller can still check them.
  bool Read(std::vector<Row>& rows) {
    Row row;
    row.line = 1;
    StartCell(row);
    enum { Start, Plain, Quoted, AfterQuote } state = Start;
    TextPlace quote_at;
    bool pending_break = false, after_quote_reported = false;
    TextPlace break_at;
    for (int i = 0; i < static_cast<int>(text_.size());) {
      Utf8Step s = DecodeUtf8(text_, i);
      std::string_view ch = text_.substr(i, s.length);
      // Taken before Advance moves place_ on, so it is the place of this character and not of the
      // next.
      TextPlace here = place_;
      i += s.length;
      Advance(ch);
      // Zero for a character of several bytes, which therefore can be neither a quote nor a line
      // break.
      char c = ch.size() == 1 ? ch[0] : 0;
      TableText& cell = row.cells.back().text;
      if (state == Start && c == '"') {
        state = Quoted, quote_at = here;
        continue;
      }
      if (state == Quoted) {
        // A doubled quote stands for one: the loop has consumed the first, and the second is
        // stepped over here in both the index and the place. The cell "a""b" reads as a"b.
        if (c == '"' && i < static_cast<int>(text_.size()) && text_[i] == '"') {
          Advance("\"");
          ++i;
          AppendJoined(cell, ch, here, pending_break, break_at);
        } else if (c == '"') {
          state = AfterQuote;
          // A line break just before the closing quote adds nothing to the cell, and must not
          // carry over into the next quoted cell.
          pending_break = false;
        } else if (c == '\n') {
          // Of several breaks in a row the first gives the place for a joining blank, while
          // joined_breaks counts each one.
          if (!pending_break) break_at = here;
          pending_break = true;
          ++cell.joined_breaks;
        } else {
          AppendJoined(cell, ch, here, pending_break, break_at);
        }
        continue;
      }
      if (c == sep_ || c == '\n') {
        row.end = here;
        // Back to Start, the one state in which a quote opens a cell.
        state = Start, after_quote_reported = false;
        if (c == '\n') {
          rows.push_back(std::move(row));
          row = Row();
          // Advance has already passed the line break, so this is the new row's line even when the
          // last row held quoted breaks.
          row.line = place_.line;
        }
        StartCell(row);
        continue;
      }
      // Even a space between the closing quote and the separator counts as text. One report is
      // made for each cell; the characters are still appended and reading goes on, so later errors
      // are found too.
      if (state == AfterQuote && !after_quote_reported) {
        report_.Error(file_, here.line,
                      "text after the closing quote at column " + std::to_string(here.column) +
                          " of the cell quoted from line " + std::to_string(quote_at.line) +
                          ", column " + std::to_string(quote_at.column) +
                          "; the import cannot tell where the cell ends; write a quote inside a "
                          "quoted cell twice (\"\")");
        after_quote_reported = true;
        ok_ = false;
      }
      if (state == Start) state = Plain;
      cell.Append(ch, here);
    }
    // The text ran out inside quotes. The unfinished row is not added, as it may have swallowed
    // any number of real rows.
    if (state == Quoted) {
      report_.Error(file_, quote_at.line,
                    "the quote at column " + std::to_string(quote_at.column) +
                        " opens a cell that is never closed; the rest of the file would be "
                        "one cell; close the cell with a quote");
      return false;
    }
    row.end = place_;
    // A file that ends with a line break leaves one row of a single empty cell, which is no row of
    // the file. A last row without a line break is kept.
    if (row.cells.size() > 1 || !row.cells.front().text.utf8.empty()) rows.push_back(row);
    return ok_;
  }

private:
  const std::string& file_;
  std::string_view text_;
  char sep_;
  Report& report_;
  // Lines and columns count from 1, and a column is one character, however many bytes it takes.
  TextPlace place_{1, 1};
  bool ok_ = true;

  void Advance(std::string_view ch) {
    if (ch == "\n")
      ++place_.line, place_.column = 1;
    else
      ++place_.column;
  }

  void StartCell(Row& row) {
    row.cells.emplace_back();
    row.cells.back().text.start = place_;
  }

  // A line break inside a cell goes; a blank takes its place only between two half-width
  // characters, where words of Latin letters would otherwise run together.
  static void AppendJoined(TableText& cell, std::string_view ch, TextPlace here,
                           bool& pending_break, TextPlace break_at) {
    // "New", a break and "York" become "New York", while two Japanese words close up without a
    // blank. After "New " with its own space no second one is added. The last byte of a multi-byte
    // character falls outside this range whether char is signed or not.
    if (pending_break && !cell.places.empty() && IsAsciiGraphic(ch) && cell.utf8.back() > 0x20 &&
        cell.utf8.back() < 0x7F)
      cell.Append(" ", break_at);
    pending_break = false;
    cell.Append(ch, here);
  }
};

struct Header {
  // Indexed by the first five values of TableColumn, so their order matters; -1 means the header
  // has not named that column.
  std::array<int, 5> index{{-1, -1, -1, -1, -1}}; // cell of the question, choices, answer
  int width = 0;                                  // cells up to the last named one
};

std::string Quoted(const TableText& t) {
  return "\"" + t.utf8 + "\"";
}

class TableReader {
public:
  TableReader(const std::string& file, QuestionTable& table, Report& report)
      : file_(file), table_(table), report_(report) {}

  // Order matters: the header row must be found first to know which rows are lead rows, and
  // ReadHeader must succeed before a question is read, since ReadQuestion uses the indexes
  // unchecked and a -1 would reach outside the row.
  bool Read(std::vector<Row>& rows) {
    std::size_t header_row = 0;
    while (header_row < rows.size() && !IsHeader(rows[header_row])) ++header_row;
    if (header_row == rows.size()) {
      report_.Error(file_, 0,
                    "no header row names the columns; the import cannot tell the questions "
                    "from their choices, so nothing can be made of the file; put the row "
                    "\"question,choice 1,choice 2,choice 3,answer\" (or \"問題,選択肢1,選択肢2,"
                    "選択肢3,正解\") above the questions");
      return false;
    }
    bool have_title = false, have_description = false;
    for (std::size_t k = 0; k < header_row; ++k)
      if (!rows[k].Blank() && !ReadLeadRow(rows[k], have_title, have_description)) return false;
    std::size_t at = header_row;
    Header header;
    if (!ReadHeader(rows[at], header)) return false;
    bool ok = true;
    // ReadQuestion stands before `&& ok` so that it runs for every filled row, even after one has
    // failed.
    for (++at; at < rows.size(); ++at)
      if (!rows[at].Blank()) ok = ReadQuestion(rows[at], header) && ok;
    return ok;
  }

private:
  const std::string& file_;
  QuestionTable& table_;
  Report& report_;

  // One choice or the answer beside the question is enough. A header with a column missing is thus
  // still taken for the header, and ReadHeader can say which column it lacks. The range test
  // relies on the order of TableColumn.
  static bool IsHeader(const Row& row) {
    bool question = false, other = false;
    for (const Cell& c : row.cells) {
      TableColumn col = ColumnNamed(c.text.utf8);
      question = question || col == TableColumn::Question;
      other = other || (col >= TableColumn::Choice1 && col <= TableColumn::Answer);
    }
    return question && other;
  }

  // A row above the header: "title,TEXT", "description,TEXT", or one cell of text, the first
  // such the title and the second the description.
  bool ReadLeadRow(const Row& row, bool& have_title, bool& have_description) {
    TableColumn key = ColumnNamed(row.cells[0].text.utf8);
    std::size_t value = 1;
    // Without a name in the first cell, the row must hold text in that cell alone. "Capitals" and
    // then "Cities of the world" give title and description; after a "title,TEXT" row, a bare text
    // is the description. Once there is a description, a bare text is refused.
    if (key != TableColumn::Title && key != TableColumn::Description) {
      int filled = 0;
      for (const Cell& c : row.cells) filled += !IsBlank(c.text.utf8);
      if (filled != 1 || IsBlank(row.cells[0].text.utf8) || have_description) {
        report_.Error(file_, row.line,
                      "this row comes before the header row and is no title or description "
                      "row; the import cannot tell what it is; start the file with the rows "
                      "\"title,TEXT\" and \"description,TEXT\" (or leave them out) and then "
                      "the header row");
        return false;
      }
      key = have_title ? TableColumn::Description : TableColumn::Title;
      value = 0;
    }
    // A reference, so setting it below marks the caller's flag and a second such row is caught.
    bool& have = key == TableColumn::Title ? have_title : have_description;
    const char* what = key == TableColumn::Title ? "title" : "description";
    if (have) {
      report_.Error(file_, row.line,
                    std::string("a second ") + what + " row; the import would not know which " +
                        what + " to take; keep one of them");
      return false;
    }
    // Blank cells after the value are let through. An unquoted "title,Rivers, lakes" has " lakes"
    // at k = 2, reported as spreadsheet column C.
    for (std::size_t k = value + 1; k < row.cells.size(); ++k) {
      if (IsBlank(row.cells[k].text.utf8)) continue;
      report_.Error(file_, row.line,
                    std::string("the ") + what + " row has more text in spreadsheet column " +
                        ColumnLetters(static_cast<int>(k)) + ", at column " +
                        std::to_string(row.cells[k].text.start.column) + ": " +
                        QuotedStart(row.cells[k].text) +
                        "; the import reads only the first cell after the name, so that text "
                        "would be lost; put the whole " +
                        what + " in one cell (in quotes when it holds a comma)");
      return false;
    }
    have = true;
    TableText text = value < row.cells.size() ? row.cells[value].text : TableText{};
    // A row with the name but no value gives an empty text, placed at the row's end so that it
    // still has a position.
    if (value >= row.cells.size()) text.start = row.end;
    (key == TableColumn::Title ? table_.title : table_.description) = text;
    return true;
  }

  // Cuts after 12 characters, not bytes, so a multi-byte character is never split in a message.
  static std::string QuotedStart(const TableText& t) {
    int end = 0, taken = 0;
    while (end < static_cast<int>(t.utf8.size()) && taken < 12) {
      end += DecodeUtf8(t.utf8, end).length;
      ++taken;
    }
    return "\"" + t.utf8.substr(0, end) + (end < static_cast<int>(t.utf8.size()) ? "...\"" : "\"");
  }

  // Goes through the whole header before it returns, so doubled and missing columns are reported
  // together.
  bool ReadHeader(const Row& row, Header& header) {
    bool ok = true;
    std::string ignored;
    int ignored_count = 0;
    for (int k = 0; k < static_cast<int>(row.cells.size()); ++k) {
      const TableText& name = row.cells[k].text;
      TableColumn col = ColumnNamed(name.utf8);
      int role = static_cast<int>(col);
      // The question, choice and answer columns come first in TableColumn, and their values serve
      // as the indexes into header.index.
      if (col <= TableColumn::Answer) {
        if (header.index[role] >= 0) {
          report_.Error(file_, row.line,
                        "the header names " + std::string(ColumnName(col)) +
                            " twice, in spreadsheet columns " + ColumnLetters(header.index[role]) +
                            " and " + ColumnLetters(k) +
                            "; the import would not know which to read; rename or remove one");
          ok = false;
        }
        header.index[role] = k;
        header.width = k + 1;
      } else if (!IsBlank(name.utf8)) {
        ignored += (ignored.empty() ? "" : ", ") + ColumnLetters(k) + " (" + Quoted(name) + ")";
        ++ignored_count;
      }
    }
    std::string missing;
    for (int role = 0; role < 5; ++role)
      if (header.index[role] < 0)
        missing +=
            (missing.empty() ? "" : ", ") + std::string(ColumnName(static_cast<TableColumn>(role)));
    if (!missing.empty()) {
      report_.Error(file_, row.line,
                    "the header row has no column for " + missing +
                        "; a question of the game has its text, three choices and the answer; "
                        "name the columns question, choice 1, choice 2, choice 3 and answer (or "
                        "問題, 選択肢1, 選択肢2, 選択肢3, 正解)");
      ok = false;
    }
    // Only a note: further columns do not make the import fail.
    if (!ignored.empty())
      report_.Add({file_, row.line, 0, Severity::Note,
                   "spreadsheet " + std::string(ignored_count == 1 ? "column " : "columns ") +
                       ignored +
                       (ignored_count == 1 ? " is not part of a question and is not read"
                                           : " are not part of a question and are not read")});
    // Widened to the whole header row, so ReadQuestion passes over text under columns that are not
    // read, and reports only cells beyond the header's own length.
    header.width = static_cast<int>(row.cells.size()) > header.width
                       ? static_cast<int>(row.cells.size())
                       : header.width;
    return ok;
  }

  bool ReadQuestion(const Row& row, const Header& header) {
    TableQuestion q;
    q.line = row.line;
    for (int role = 0; role < 5; ++role) {
      int k = header.index[role];
      // A row may be shorter than the header. The missing fields stay empty, placed at the row's
      // end, and are no error at this point.
      if (k < static_cast<int>(row.cells.size())) {
        q.fields[role] = row.cells[k].text;
      } else {
        q.fields[role].start = row.end;
      }
    }
    // With five header columns, the row Where?,Paris, France,Rome,Oslo,1 splits into six cells,
    // and the "1" in column F is reported. The first such cell settles the row.
    for (int k = header.width; k < static_cast<int>(row.cells.size()); ++k) {
      if (IsBlank(row.cells[k].text.utf8)) continue;
      report_.Error(file_, row.line,
                    "the row has text in spreadsheet column " + ColumnLetters(k) +
                        ", past the header's last column, at column " +
                        std::to_string(row.cells[k].text.start.column) + ": " +
                        QuotedStart(row.cells[k].text) +
                        "; that text would be lost, and an unquoted comma in a cell moves "
                        "every later cell one column on; put cells that hold a comma in quotes");
      // The question goes into the table even though the row fails, so the table keeps one entry
      // for each filled row; the failure travels in the return value.
      table_.questions.push_back(q);
      return false;
    }
    table_.questions.push_back(q);
    return true;
  }
};

} // namespace

// Other is the answer for anything unknown, the empty name included, so callers need no separate
// check.
TableColumn ColumnNamed(std::string_view utf8) {
  std::string folded = FoldedName(utf8);
  for (const KnownName& n : KnownNames)
    if (folded == n.folded) return n.column;
  return TableColumn::Other;
}

const char* ColumnName(TableColumn column) {
  switch (column) {
  case TableColumn::Question:
    return "question";
  case TableColumn::Choice1:
    return "choice 1";
  case TableColumn::Choice2:
    return "choice 2";
  case TableColumn::Choice3:
    return "choice 3";
  case TableColumn::Answer:
    return "answer";
  case TableColumn::Title:
    return "title";
  case TableColumn::Description:
    return "description";
  case TableColumn::Other:
    break;
  }
  return "";
}

bool ReadDelimitedTable(const std::string& file, std::string_view utf8, char separator,
                        QuestionTable& table, Report& report) {
  std::vector<Row> rows;
  bool ok = RowReader(file, utf8, separator, report).Read(rows);
  if (rows.empty() && ok) {
    report.Error(file, 0,
                 "the file is empty; a set needs a header row and 50 questions; write them");
    return false;
  }
  // The reader has already reported why there are no rows; going on would add a misleading
  // complaint about a missing header.
  if (!ok && rows.empty()) return false;
  // The table is read even when splitting had errors, so its own problems show in the same run;
  // `&& ok` then keeps the earlier failure.
  return TableReader(file, table, report).Read(rows) && ok;
}

bool LooksLikeDelimitedTable(std::string_view utf8, char separator) {
  std::size_t at = 0;
  // Blank lines count towards the 20 as well.
  for (int line = 0; line < 20 && at < utf8.size(); ++line) {
    std::size_t end = utf8.find('\n', at);
    std::string_view text = utf8.substr(at, end == std::string_view::npos ? end : end - at);
    bool question = false, other = false;
    for (std::size_t from = 0;;) {
      std::size_t cut = text.find(separator, from);
      std::string_view cell = text.substr(from, cut == std::string_view::npos ? cut : cut - from);
      // Strips one enclosing pair of quotes, with no further quote handling: a header name has no
      // need of separators or breaks inside it. The size test keeps a lone quote from counting as
      // both ends.
      if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        cell = cell.substr(1, cell.size() - 2);
      TableColumn col = ColumnNamed(cell);
      question = question || col == TableColumn::Question;
      other = other || (col >= TableColumn::Choice1 && col <= TableColumn::Answer);
      if (cut == std::string_view::npos) break;
      from = cut + 1;
    }
    // The same rule as IsHeader, so a header found here in plain cells is one TableReader accepts.
    if (question && other) return true;
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

} // namespace setkit
