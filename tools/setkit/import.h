// `setkit import`: what an author brings (a UTF-8 or CP932 line source, a spreadsheet's CSV or
// TSV, an Aiken file) read into the Shift-JIS line source setforge converts, and checked.
#pragma once

#include "tools/setkit/author_text.h"
#include "tools/setkit/report.h"
#include "tools/setkit/utf8_source.h"

#include <string>
#include <string_view>

namespace setkit {

enum class SourceFormat { Detect, Lines, Csv, Tsv, Aiken };

// "lines", "csv", "tsv", "aiken"; false for any other name.
bool ParseFormat(std::string_view name, SourceFormat& format);

// By the file's extension (.csv, .tsv, .tab), else by its text: an "ANSWER:" line is Aiken, a
// header row with tabs or commas a table, anything else a line source.
SourceFormat DetectFormat(std::string_view name, std::string_view utf8);

struct ImportOptions {
  SourceFormat format = SourceFormat::Detect;
  Encoding encoding = Encoding::Detect;
  // The title and description of a table, over whatever the file gives; UTF-8.
  bool has_title = false, has_description = false;
  std::string title, description;
};

struct ImportedSet {
  Utf8Conversion conv;   // the line source, each byte placed in the author's file
  bool readable = false; // false: the file is no set the import can read, and nothing is written
};

// Reads and checks the file; every problem goes to `report` in line order.
ImportedSet ReadForImport(const std::string& file, std::string_view bytes,
                          const ImportOptions& options, Report& report);

} // namespace setkit
