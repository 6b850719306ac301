// Small question sets for the setkit tests, built in memory.
#pragma once

#include "support/temp_dir.h"

#include <string>
#include <string_view>
#include <vector>

namespace setkit_test {

// UTF-8 text (one line, no escapes) as Shift-JIS.
std::string Sjis(std::string_view utf8);

// A clean set of 252 Shift-JIS lines: ASCII title and description, short Japanese questions
// with three distinct choices, answers 1, 2 and 3 in turn.
std::vector<std::string> CleanSet();

// 0-based index of a question's records.
inline int QuestionLine(int question) {
  return 2 + 5 * (question - 1);
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view eol = "\r\n");

// The question file holding these plain records, each scrambled and terminated.
std::string QuestionFileOf(const std::vector<std::string>& records);

// The lines `setkit check` prints for one input, without the summary.
std::vector<std::string> CheckLines(const std::string& name, std::string_view bytes);

// The clean set's records in UTF-8.
std::vector<std::string> CleanUtf8Records();

// The clean set as a spreadsheet's rows in UTF-8: title and description rows, the header (its
// names separated by `sep`), then one question a row.
std::vector<std::string>
SheetRows(char sep = ',', const char* header = "question,choice 1,choice 2,choice 3,answer");
// The row of question q in SheetRows (0-based).
inline int SheetRow(int q) {
  return 2 + q;
}

// The clean set in Aiken's form after a title block (none when empty), with options "A."
// (or with `mark` ")") and a blank line after each question when `blank_lines`.
std::vector<std::string> AikenLines(const char* title_block, char mark = '.',
                                    bool blank_lines = true);

// UTF-8 text as CP932, LF becoming CR LF, as a Windows program saves it.
std::string Cp932(const std::string& utf8);
// UTF-8 text as a spreadsheet's "Unicode text": UTF-16LE with its byte-order mark.
std::string Utf16Le(const std::string& utf8);
// The text with the first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// The clean set as a Japanese spreadsheet saves it: CP932, CR LF, Japanese header names, and
// question 1 and its first choice in quoted cells holding a comma, quotes and a line break.
std::string JapaneseSpreadsheetCsv();
// Question 1 and its first choice as the import reads them from that file (UTF-8 records).
void JapaneseSpreadsheetRecords(std::vector<std::string>& records);

using TempDir = testing_support::TempDir;

void WriteFile(const std::string& path, std::string_view data);
std::string ReadFile(const std::string& path);

// Runs a shell command line; returns its exit status.
int RunShell(const std::string& command);

} // namespace setkit_test
