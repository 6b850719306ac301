/*
 * Compares the number of records with the 252 the game reads and reports at most one problem,
 * saying what the player would see. A short set is always an error; a surplus is an error only
 * when it holds text.
 */
#include "tools/setkit/check_count.h"

#include "common/question_file.h"
#include "tools/setkit/record_roles.h"
#include "tools/setkit/wording.h"

namespace setkit {

void CheckCount(const std::string& file, const std::string& noun, int total, bool extra_text,
                Report& report) {
  if (total == RecordCount) return;
  std::string nouns = noun + "s";
  std::string& m = report.Draft();
  Append(m, "the file has ", CountOf(total, noun, nouns));
  if (total < RecordCount) {
    Append(m, ", a set needs ", RecordCount, ": ");
    if (total == RecordCount - 1) {
      Append(m,
             "record 252, the answer of question 50, is missing; the game reads it "
             "as empty, so no choice of question 50 is right; add the missing ",
             noun);
      report.Error(file, total + 1, m);
      return;
    }
    // total is also the index, from 0, of the first missing record. Indexes 0 and 1 are the title
    // and the description, before any question, so question 1 is then the first affected; with 249
    // records, index 249 belongs to question 50.
    int from = total < 2 ? 1 : RoleOf(total).question;
    Append(m, "records ", total + 1, " to 252 (from ", RoleText{total},
           " to the answer of question 50) are missing; the game "
           "reads them as empty, so ");
    if (from == QuestionsPerSet)
      Append(m, "question 50 shows");
    else
      Append(m, "questions ", from, " to 50 show");
    Append(m, " empty texts and no choice is right; add the missing ", nouns);
    report.Error(file, total + 1, m);
    return;
  }
  Append(m, ", the game reads 252: ");
  bool one = total == RecordCount + 1;
  if (one)
    Append(m, noun, " 253 is");
  else
    Append(m, nouns, " 253 to ", total, " are");
  std::string_view them = one ? "it" : "them";
  // Either way the problem is placed at 253, the first one too many.
  if (extra_text) {
    Append(m, " never read; remove ", them, ", or look for a ", noun,
           " missing earlier in the set");
    report.Error(file, RecordCount + 1, m);
  } else {
    Append(m, " empty and never read; remove ", them);
    report.Warning(file, RecordCount + 1, m);
  }
}

} // namespace setkit
