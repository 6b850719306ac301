// A set from a spreadsheet saved as CSV or TSV: cells quoted as RFC 4180 has it (a quoted cell
// may hold the separator, doubled quotes and line breaks), a header row naming the columns
// question, choice 1, choice 2, choice 3 and answer (or 問題, 選択肢1 to 選択肢3 and 正解), one
// question a row below it. Rows above the header may give the title and the description, as
// "title,TEXT" and "description,TEXT" (タイトル, 説明) or as one cell each, in that order.
#pragma once

#include "tools/setkit/question_table.h"
#include "tools/setkit/report.h"

#include <string>
#include <string_view>

namespace setkit {

// Reads the decoded text (LF line ends) into `table`; false, with the reasons reported, when
// the file cannot be read as a table at all.
bool ReadDelimitedTable(const std::string& file, std::string_view utf8, char separator,
                        QuestionTable& table, Report& report);

// Whether one of the first lines of the text is a header row with this separator.
bool LooksLikeDelimitedTable(std::string_view utf8, char separator);

// The header names the import knows for each column, the first of each being what setkit
// export writes.
enum class TableColumn { Question, Choice1, Choice2, Choice3, Answer, Title, Description, Other };
TableColumn ColumnNamed(std::string_view utf8);
const char* ColumnName(TableColumn column);

} // namespace setkit
