/*
 * Turns a stored question file into a CSV spreadsheet, or reports why none can stand for it.
 * ExportCsv splits the file into records and checks them all before it gives up, so several
 * complaints can come from one call. Records that pass go through SourceTextOf, which gives UTF-8,
 * and then through CsvCell into rows. The finished text is imported and converted again in memory,
 * and the caller receives it only when the result equals the stored bytes.
 */
#include "tools/setkit/export_csv.h"

#include "common/question_file.h"
#include "tools/setkit/exporter.h"
#include "tools/setkit/forge_model.h"
#include "tools/setkit/import.h"
#include "tools/setkit/import_csv.h"
#include "tools/setkit/record_roles.h"
#include "tools/setkit/wording.h"

namespace setkit {

namespace {

// Blanks only (half-width, tab, full-width): a row of such cells is an empty row to the import.
bool IsBlankSjis(std::string_view sjis) {
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    if (sjis[i] == ' ' || sjis[i] == '\t') continue;
    if (sjis.substr(i, 2) == "\x81\x40") {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

} // namespace

std::string CsvCell(std::string_view utf8) {
  bool quote = utf8.find_first_of(",\"\r\n") != std::string_view::npos ||
               (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ' ||
                                  utf8.front() == '\t' || utf8.back() == '\t'));
  // A cell such as a,b "c" does not leave here: it becomes "a,b ""c""", while plain text goes out
  // bare.
  if (!quote) return std::string(utf8);
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool ExportCsv(const std::string& file, std::string_view stored, std::string& csv, Report& report) {
  StoredRecords split = SplitQuestionFile(stored);
  const std::vector<std::string>& records = split.records;
  int n = static_cast<int>(records.size());
  bool ok = true;
  // Takes a record number counted from 1, or 0 for the file as a whole. It notes the failure
  // without leaving the function, so the later checks still run.
  auto fail = [&](int record, std::string text) {
    report.Error(file, record, text + "; no spreadsheet gives this file back byte for byte");
    ok = false;
  };
  if (split.unterminated_tail)
    fail(n, "the file ends inside record " + std::to_string(n) +
                ", before its terminator, which setforge always writes");
  if (n < RecordCount) fail(0, "the file has " + Count(n, "record", "records") + ", a set 252");
  if (n > RecordCount)
    fail(RecordCount + 1,
         "the file has " + Count(n - RecordCount, "record", "records") +
             " after the set, which setforge writes only for a source whose last line has no "
             "line end (setkit export without --csv writes such a source)");
  for (int i = 0; i < n && i < RecordCount; ++i) {
    const std::string& r = records[i];
    if (static_cast<int>(r.size()) > LongestLine)
      fail(i + 1, RoleName(i) + " is " + std::to_string(r.size()) +
                      " bytes, and setforge keeps no more than 126 of a line in one record");
    for (char c : r) {
      // In the converter's text-mode reading a line feed ends the line, a carriage return is
      // dropped and 1Ah ends the source, so none of them can get into a record from a line.
      if (c == '\n' || c == '\r' || c == 0x1A) {
        fail(i + 1, RoleName(i) + " holds the byte " + Hex2(static_cast<std::uint8_t>(c)) +
                        ", which no source line can carry");
        break;
      }
    }
  }
  // The bound on the fifth field keeps a short file, already reported above, from being read past
  // its last record.
  for (int q = 1; q <= QuestionsPerSet && QuestionRecord(q) + 4 < n; ++q) {
    bool blank = true;
    for (int f = 0; f < 5; ++f) blank = blank && IsBlankSjis(records[QuestionRecord(q) + f]);
    if (blank)
      fail(QuestionRecord(q) + 1, "question " + std::to_string(q) +
                                      " is blank in every field, and the import takes a row of "
                                      "blank cells for no question at all");
  }
  // Past this point there are exactly RecordCount records, which makes the unchecked indexing
  // below valid.
  if (!ok) return false;

  std::string out = "\xEF\xBB\xBF";
  out += "title," + CsvCell(SourceTextOf(records[0])) + "\r\n";
  out += "description," + CsvCell(SourceTextOf(records[1])) + "\r\n";
  out += std::string(ColumnName(TableColumn::Question)) + "," + ColumnName(TableColumn::Choice1) +
         "," + ColumnName(TableColumn::Choice2) + "," + ColumnName(TableColumn::Choice3) + "," +
         ColumnName(TableColumn::Answer) + "\r\n";
  for (int q = 1; q <= QuestionsPerSet; ++q) {
    int r = QuestionRecord(q);
    for (int f = 0; f < 5; ++f) out += (f ? "," : "") + CsvCell(SourceTextOf(records[r + f]));
    out += "\r\n";
  }
  // What the import and the converter make of it must be this very file.
  ImportOptions options;
  // Format and encoding are fixed so that neither the name in `file` nor the text can lead the
  // import to another reading.
  options.format = SourceFormat::Csv;
  options.encoding = Encoding::Utf8;
  // A report of its own keeps the notes of this trial import out of the caller's report.
  Report back_report;
  ImportedSet back = ReadForImport(file, out, options, back_report);
  if (!back.readable || !back.conv.problems.empty() ||
      ForgeQuestionFile(back.conv.sjis) != stored) {
    fail(0, "the spreadsheet does not import back to the same bytes (a fault of setkit)");
    return false;
  }
  csv = std::move(out);
  return true;
}

} // namespace setkit
