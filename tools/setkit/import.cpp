/*
 * Reads an author's file in whichever format it comes and yields one line source with its
 * problems. ReadForImport settles the encoding first, because the format may have to be detected
 * from the decoded text. A line source then goes back to its raw bytes in ReadLines, while
 * spreadsheets and Aiken files are read into a QuestionTable, checked, converted to lines and
 * checked again. Problems go both to the report and to the result's conv.problems, which callers
 * can test.
 */
#include "tools/setkit/import.h"

#include "tools/setkit/check.h"
#include "tools/setkit/import_aiken.h"
#include "tools/setkit/import_csv.h"
#include "tools/setkit/question_table.h"

#include <cctype>

namespace setkit {

namespace {

// Only the name is lowered, so `ext` must be given in lower case: "SET.CSV" ends with ".csv".
bool EndsWith(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  std::string_view tail = name.substr(name.size() - ext.size());
  for (std::size_t i = 0; i < ext.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != ext[i]) return false;
  return true;
}

const char* Described(SourceFormat format) {
  switch (format) {
  case SourceFormat::Csv:
    return "a CSV spreadsheet";
  case SourceFormat::Tsv:
    return "a TSV spreadsheet";
  case SourceFormat::Aiken:
    return "an Aiken file";
  default:
    return "a line source";
  }
}

void AddProblems(const std::string& file, const std::vector<ConversionProblem>& problems,
                 Report& report) {
  for (const ConversionProblem& p : problems)
    report.Add({file, p.line, p.column, Severity::Error, p.text});
}

ImportedSet ReadLines(const std::string& file, std::string_view bytes, Encoding encoding,
                      Report& report) {
  ImportedSet set;
  set.readable = true;
  if (encoding == Encoding::Utf8) {
    // As it is: its stray bytes are reported where they stand.
    set.conv = ConvertUtf8Source(bytes);
    CheckConvertedSource(file, set.conv, report);
    return set;
  }
  AuthorText text = DecodeAuthorText(bytes, encoding, false);
  report.Note(file, "read as a line source in " + EncodingName(text.encoding));
  AddProblems(file, text.problems, report);
  set.conv = ConvertUtf8Source(text.utf8);
  CheckConvertedSource(file, set.conv, report);
  // Decoding problems are already in the report through AddProblems. They join the result after
  // the check, so that a caller testing conv.problems finds them as well.
  set.conv.problems.insert(set.conv.problems.end(), text.problems.begin(), text.problems.end());
  return set;
}

} // namespace

// The match is exact and case-sensitive, and `format` keeps its value when the name is unknown.
bool ParseFormat(std::string_view name, SourceFormat& format) {
  if (name == "lines")
    format = SourceFormat::Lines;
  else if (name == "csv")
    format = SourceFormat::Csv;
  else if (name == "tsv")
    format = SourceFormat::Tsv;
  else if (name == "aiken")
    format = SourceFormat::Aiken;
  else
    return false;
  return true;
}

// The first match wins: a .csv name settles the matter even if the text holds an ANSWER line, and
// text that passes both table tests is taken as tabs.
SourceFormat DetectFormat(std::string_view name, std::string_view utf8) {
  if (EndsWith(name, ".csv")) return SourceFormat::Csv;
  if (EndsWith(name, ".tsv") || EndsWith(name, ".tab")) return SourceFormat::Tsv;
  if (LooksLikeAiken(utf8)) return SourceFormat::Aiken;
  if (LooksLikeDelimitedTable(utf8, '\t')) return SourceFormat::Tsv;
  if (LooksLikeDelimitedTable(utf8, ',')) return SourceFormat::Csv;
  return SourceFormat::Lines;
}

ImportedSet ReadForImport(const std::string& file, std::string_view bytes,
                          const ImportOptions& options, Report& report) {
  // Items that were in the report before this call keep their order; sorting starts from here.
  std::size_t from = report.Items().size();
  Encoding encoding =
      options.encoding == Encoding::Detect ? DetectEncoding(bytes) : options.encoding;
  AuthorText text = DecodeAuthorText(bytes, encoding, true);
  SourceFormat format =
      options.format == SourceFormat::Detect ? DetectFormat(file, text.utf8) : options.format;
  if (format == SourceFormat::Lines) {
    ImportedSet set = ReadLines(file, bytes, encoding, report);
    report.SortByLine(from);
    return set;
  }

  report.Note(file,
              std::string("read as ") + Described(format) + " in " + EncodingName(text.encoding));
  AddProblems(file, text.problems, report);
  QuestionTable table;
  bool read = format == SourceFormat::Aiken
                  ? ReadAikenTable(file, text.utf8, table, report)
                  : ReadDelimitedTable(file, text.utf8, format == SourceFormat::Csv ? ',' : '\t',
                                       table, report);
  if (options.has_title) table.title = PlacedText(options.title, {0, 1});
  if (options.has_description) table.description = PlacedText(options.description, {0, 1});
  ImportedSet set;
  set.readable = read;
  // An unreadable table is not converted, and its result then carries decoding problems alone.
  if (read) {
    CheckTable(file, table, report);
    set.conv = ConvertTable(table);
    CheckTableSource(file, set.conv, report);
  }
  set.conv.problems.insert(set.conv.problems.end(), text.problems.begin(), text.problems.end());
  report.SortByLine(from);
  return set;
}

} // namespace setkit
