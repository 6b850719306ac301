#include "tools/setkit/check_count.h"

#include "common/question_file.h"
#include "tools/setkit/record_roles.h"
#include "tools/setkit/wording.h"

namespace setkit {

void CheckCount(const std::string& file, const std::string& noun, int total, bool extra_text,
                Report& report) {
  std::string nouns = noun + "s";
  if (total < RecordCount) {
    std::string has = "the file has " + Count(total, noun, nouns) + ", a set needs " +
                      std::to_string(RecordCount) + ": ";
    if (total == RecordCount - 1) {
      report.Error(file, total + 1,
                   has +
                       "record 252, the answer of question 50, is missing; the game reads it "
                       "as empty, so no choice of question 50 is right; add the missing " +
                       noun);
      return;
    }
    int from = total < 2 ? 1 : RoleOf(total).question;
    std::string which =
        from == QuestionsPerSet ? "question 50" : "questions " + std::to_string(from) + " to 50";
    report.Error(file, total + 1,
                 has + "records " + std::to_string(total + 1) + " to 252 (from " + RoleName(total) +
                     " to the answer of question 50) are missing; the game "
                     "reads them as empty, so " +
                     which + (from == QuestionsPerSet ? " shows" : " show") +
                     " empty texts and no choice is right; add the missing " + nouns);
    return;
  }
  if (total == RecordCount) return;
  std::string has = "the file has " + Count(total, noun, nouns) + ", the game reads 252: ";
  bool one = total == RecordCount + 1;
  std::string range = one ? noun + " 253" : nouns + " 253 to " + std::to_string(total);
  std::string them = one ? "it" : "them";
  if (extra_text)
    report.Error(file, RecordCount + 1,
                 has + range + (one ? " is" : " are") + " never read; remove " + them +
                     ", or look for a " + noun + " missing earlier in the set");
  else
    report.Warning(file, RecordCount + 1,
                   has + range + (one ? " is" : " are") + " empty and never read; remove " + them);
}

} // namespace setkit
