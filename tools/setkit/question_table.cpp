/*
 * Turns a question table into the records of a set and checks what conversion alone does not.
 * ConvertTable and CheckTable walk the same list from Records, whose order is the numbering
 * RoleName expects. Each text is converted by itself, then its character columns are traced
 * through its places to the author's lines and columns. FoldedName works apart from this.
 */
#include "tools/setkit/question_table.h"

#include "common/question_file.h"
#include "text/utf8.h"
#include "tools/setkit/record_roles.h"
#include "tools/setkit/wording.h"

#include <cstdint>

namespace setkit {

void TableText::Append(std::string_view character, TextPlace place) {
  utf8 += character;
  places.push_back(place);
}

TableText PlacedText(std::string_view utf8, TextPlace start) {
  TableText t;
  t.start = start;
  TextPlace at = start;
  for (int i = 0; i < static_cast<int>(utf8.size());) {
    Utf8Step s = DecodeUtf8(utf8, i);
    t.Append(utf8.substr(i, s.length), at);
    // The column counts decode steps, not bytes: from column 5, a three-byte character and the
    // letter after it stand at 5 and 6.
    ++at.column;
    i += s.length;
  }
  return t;
}

namespace {

// The texts of the table in record order: title, description, five for each question.
std::vector<const TableText*> Records(const QuestionTable& table) {
  // The pointers lead into the table, so the list must not outlive it. Three questions give 2 + 15
  // = 17 records.
  std::vector<const TableText*> records = {&table.title, &table.description};
  for (int q = 0; q < static_cast<int>(table.questions.size()) && q < QuestionsPerSet; ++q)
    for (const TableText& f : table.questions[q].fields) records.push_back(&f);
  return records;
}

// Column 3 is places[2]. Column 0, or one past the last character, falls back to the start, so
// even an empty text has a place.
TextPlace PlaceOf(const TableText& text, int column) {
  if (column >= 1 && column <= static_cast<int>(text.places.size())) return text.places[column - 1];
  return text.start;
}

} // namespace

Utf8Conversion ConvertTable(const QuestionTable& table) {
  Utf8Conversion out;
  for (const TableText* text : Records(table)) {
    Utf8Conversion conv = ConvertUtf8Source(text->utf8);
    for (std::size_t k = 0; k < conv.sjis.size(); ++k) {
      TextPlace at = PlaceOf(*text, conv.columns[k]);
      out.sjis += conv.sjis[k];
      out.columns.push_back(at.column);
      out.lines.push_back(at.line);
    }
    for (const ConversionProblem& p : conv.problems) {
      TextPlace at = PlaceOf(*text, p.column);
      out.problems.push_back({at.line, at.column, p.text});
    }
    // An empty text gets its line end too, or every later record would move up by one. Both bytes
    // need entries in columns and lines, which run parallel to sjis.
    for (char c : {'\r', '\n'}) {
      out.sjis += c;
      out.columns.push_back(text->start.column);
      out.lines.push_back(text->start.line);
    }
  }
  return out;
}

void CheckTable(const std::string& file, const QuestionTable& table, Report& report) {
  int n = static_cast<int>(table.questions.size());
  std::vector<const TableText*> records = Records(table);
  for (int r = 0; r < static_cast<int>(records.size()); ++r) {
    const TableText& t = *records[r];
    if (t.joined_breaks == 0) continue;
    report.Add({file, t.start.line, 0, Severity::Note,
                Count(t.joined_breaks, "line break", "line breaks") + " inside " + RoleName(r) +
                    " joined into one line: a record is one line, and the game wraps it at the "
                    "window's edge by itself"});
  }
  if (n == 0) {
    report.Error(file, 0,
                 "the file holds no questions, a set needs 50; the game would show 50 empty "
                 "questions; write the questions, one a row (or block)");
    return;
  }
  if (n < QuestionsPerSet) {
    // With 48 questions, 2 are missing and the message says 49 to 50; with 49, it names question
    // 50 alone.
    int missing = QuestionsPerSet - n;
    std::string which =
        missing == 1 ? "question 50 is" : "questions " + std::to_string(n + 1) + " to 50 are";
    report.Error(file, 0,
                 "the file has " + Count(n, "question", "questions") +
                     ", a set needs 50: " + which +
                     (missing == 1 ? " missing; the game shows it with empty texts and judges "
                                     "every answer to it wrong; add "
                                   : " missing; the game shows them with empty texts and judges "
                                     "every answer to them wrong; add ") +
                     Count(missing, "question", "questions"));
    return;
  }
  if (n > QuestionsPerSet) {
    int extra = n - QuestionsPerSet;
    std::string which =
        extra == 1 ? "question 51 is" : "questions 51 to " + std::to_string(n) + " are";
    report.Error(file, table.questions[QuestionsPerSet].line,
                 "the file has " + Count(n, "question", "questions") + ", a set holds 50: " +
                     which + " never asked, the game reads no more; remove " +
                     Count(extra, "question", "questions") + " (or make a second set of them)");
  }
}

std::string FoldedName(std::string_view utf8) {
  std::string out;
  for (int i = 0; i < static_cast<int>(utf8.size());) {
    Utf8Step s = DecodeUtf8(utf8, i);
    // A malformed sequence is kept as U+FFFD; dropped, it could leave a damaged name equal to an
    // intact one.
    char32_t cp = s.valid ? s.cp : 0xFFFD;
    i += s.length;
    // This comes before the tests below so that they see half-width characters: full-width A,
    // FF21h, becomes 41h and then a.
    if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;             // full-width ASCII
    if (cp >= 0x2460 && cp <= 0x2468) cp = '1' + (cp - 0x2460); // circled digits
    if (cp == ' ' || cp == '\t' || cp == 0x3000 || cp == '_' || cp == '-' || cp == '.') continue;
    if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    text::AppendUtf8(cp, out);
  }
  return out;
}

} // namespace setkit
