// A set from a file in Moodle's Aiken format: each question on a line of its own, then its
// options "A." (or "A)") to "C.", then "ANSWER: X". A first block of one or two lines before a
// blank line may give the title and the description ("title: TEXT", "description: TEXT", or
// the bare texts in that order).
#pragma once

#include "tools/setkit/question_table.h"
#include "tools/setkit/report.h"

#include <string>
#include <string_view>

namespace setkit {

// Reads the decoded text (LF line ends) into `table`; false when something in it is not
// Aiken, or a question is not one the game can ask, with the reasons reported.
bool ReadAikenTable(const std::string& file, std::string_view utf8, QuestionTable& table,
                    Report& report);

// Whether the text has an "ANSWER:" line.
bool LooksLikeAiken(std::string_view utf8);

} // namespace setkit
