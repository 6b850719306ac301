// `setkit export --csv`: a question file as a spreadsheet, UTF-8 with a byte-order mark (so
// that spreadsheets read it as UTF-8) and CR LF row ends; the rows title and description, the
// header, then one question a row. Imported and converted, it gives the same file byte for
// byte.
#pragma once

#include "tools/setkit/report.h"

#include <string>
#include <string_view>

namespace setkit {

// One cell as CSV writes it: in quotes when it holds a comma, a quote, a line break or blanks
// at an end, its quotes doubled.
std::string CsvCell(std::string_view utf8);

// Fills `csv` and returns true, or reports why no spreadsheet gives `stored` back (a record a
// line source cannot carry, records beyond the set, a question empty in every cell, which
// a spreadsheet row drops) and returns false.
bool ExportCsv(const std::string& file, std::string_view stored, std::string& csv, Report& report);

} // namespace setkit
