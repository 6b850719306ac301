// The checks of a question file: its records as stored.

#include "common/question_file.h"
#include "tools/setkit/check.h"
#include "tools/setkit/check_count.h"
#include "tools/setkit/check_records.h"
#include "tools/setkit/forge_model.h"

#include <algorithm>

namespace setkit {

void CheckQuestionFile(const std::string& file, std::string_view bytes, Report& report) {
  StoredRecords stored = SplitQuestionFile(bytes);
  // Empty records after the set are what the converter writes for a last line without a line
  // end; they are no problem.
  int total = static_cast<int>(stored.records.size());
  while (total > RecordCount && stored.records[total - 1].empty()) --total;
  EntrySet set;
  set.file = file;
  set.position_word = "byte";
  set.line_word = "record";
  set.entries.reserve(std::min(total, RecordCount));
  for (int i = 0; i < total && i < RecordCount; ++i)
    set.entries.push_back(PlainEntry(std::move(stored.records[i])));
  CheckCount(file, "record", total, total > RecordCount, report);
  CheckEntries(set, report);
}

InputKind DetectInputKind(std::string_view name, std::string_view bytes) {
  std::string_view ext = name.size() >= 2 ? name.substr(name.size() - 2) : "";
  if (ext == ".q" || ext == ".Q") return InputKind::QuestionFile;
  if (bytes.find('\n') == std::string_view::npos &&
      bytes.find(static_cast<char>(Terminator)) != std::string_view::npos)
    return InputKind::QuestionFile;
  return LooksLikeUtf8(bytes) ? InputKind::Utf8Source : InputKind::ShiftJisSource;
}

void CheckInput(const std::string& file, std::string_view bytes, Report& report) {
  std::size_t from = report.Items().size();
  switch (DetectInputKind(file, bytes)) {
  case InputKind::QuestionFile:
    CheckQuestionFile(file, bytes, report);
    break;
  case InputKind::Utf8Source:
    CheckUtf8Source(file, bytes, report);
    break;
  case InputKind::ShiftJisSource:
    CheckShiftJisSource(file, bytes, report);
    break;
  }
  report.SortByLine(from);
}

} // namespace setkit
