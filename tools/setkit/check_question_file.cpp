// The checks of a question file: its records as stored.

#include "common/question_file.h"
#include "tools/setkit/check.h"
#include "tools/setkit/check_count.h"
#include "tools/setkit/check_records.h"

#include <algorithm>
#include <cstdint>

namespace setkit {

void CheckQuestionFile(const std::string& file, std::string_view bytes, Report& report) {
  EntrySet set;
  set.file = file;
  set.position_word = "byte";
  set.line_word = "record";
  // The records split at their terminators as the game reads them, unscrambled all at once:
  // each entry a view of its part.
  set.kept.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    set.kept[i] = static_cast<char>(UnscrambleByte(static_cast<std::uint8_t>(bytes[i])));
  std::string_view plain = set.kept;
  constexpr char End = static_cast<char>(Terminator);
  std::size_t records = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), End));
  if (!bytes.empty() && bytes.back() != End) ++records; // a last record without its end
  set.entries.reserve(std::min(records, std::size_t{RecordCount}));
  int total = 0, last_text = -1;
  for (std::size_t start = 0; start < bytes.size(); ++total) {
    std::size_t end = std::min(bytes.find(End, start), bytes.size());
    if (end > start) last_text = total;
    if (total < RecordCount) set.entries.push_back({plain.substr(start, end - start), {}, 0, {}});
    start = end + 1;
  }
  // Empty records after the set are what the converter writes for a last line without a line
  // end; they are no problem.
  if (total > RecordCount) total = std::max(RecordCount, last_text + 1);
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
