// `setkit check`: every problem of a question set in one pass, from a Shift-JIS source, a UTF-8
// source (checked as the import converts it) or a question file.
#pragma once

#include "tools/setkit/report.h"
#include "tools/setkit/utf8_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace setkit {

enum class InputKind { ShiftJisSource, Utf8Source, QuestionFile };

// A question file by its ".q" name or by its bytes (terminators and no line feed); otherwise a
// source, UTF-8 when it reads as UTF-8 with something beyond ASCII.
InputKind DetectInputKind(std::string_view name, std::string_view bytes);

void CheckShiftJisSource(const std::string& file, std::string_view bytes, Report& report);
void CheckUtf8Source(const std::string& file, std::string_view bytes, Report& report);
// The result of converting `file`, reported by that file's lines and character columns.
void CheckConvertedSource(const std::string& file, const Utf8Conversion& conv, Report& report);
// The same for the line source made from a table (a spreadsheet or an Aiken file): `conv.lines`
// names the lines of the table, and the questions are counted by the import, not the lines.
void CheckTableSource(const std::string& file, const Utf8Conversion& conv, Report& report);
void CheckQuestionFile(const std::string& file, std::string_view bytes, Report& report);

// Checks one input of any kind; its diagnostics are appended in line order.
void CheckInput(const std::string& file, std::string_view bytes, Report& report);

} // namespace setkit
