// What each record of a set is, and how much of it the game's field holds.
#pragma once

#include <string>

namespace setkit {

enum class RoleKind { Title, Description, Question, Choice, Answer, Extra };

struct RecordRole {
  RoleKind kind = RoleKind::Extra;
  int question = 0; // 1 to 50 for a question's records
  int choice = 0;   // 1 to 3 for a choice
};

// `record` is 0-based: 0 the title, 1 the description, then five records a question.
RecordRole RoleOf(int record);

// "the title", "question 3", "choice 2 of question 3", "the answer of question 3",
// "record 253 (after the set)".
std::string RoleName(int record);
// The same as a piece of a message (see wording.h).
struct RoleText {
  int record;
};
void AppendPiece(std::string& out, const RoleText& role);

// The longest content the game reads whole into the record's field; 0 past the set.
int FieldLimit(int record);

// The record index of a question's text (question 1 to 50).
inline int QuestionRecord(int question) {
  return 2 + 5 * (question - 1);
}

} // namespace setkit
