/*
 * Maps a record's index to its part in the set, and from that to its wording in messages and its
 * field's limit. RoleOf alone knows the layout; AppendPiece and FieldLimit switch on its result,
 * so a change of layout belongs there.
 */
#include "tools/setkit/record_roles.h"

#include "common/game_facts.h"
#include "common/question_file.h"
#include "tools/setkit/wording.h"

namespace setkit {

RecordRole RoleOf(int record) {
  if (record == 0) return {RoleKind::Title, 0, 0};
  if (record == 1) return {RoleKind::Description, 0, 0};
  if (record < 0 || record >= RecordCount) return {};
  // Record 9 gives 7 / 5 = 1 and 7 % 5 = 2: choice 2 of question 2.
  int k = (record - 2) / 5, part = (record - 2) % 5;
  if (part == 0) return {RoleKind::Question, k + 1, 0};
  if (part == 4) return {RoleKind::Answer, k + 1, 0};
  return {RoleKind::Choice, k + 1, part};
}

std::string RoleName(int record) {
  return Cat(RoleText{record});
}

void AppendPiece(std::string& out, const RoleText& role) {
  RecordRole r = RoleOf(role.record);
  switch (r.kind) {
  case RoleKind::Title:
    return Append(out, "the title");
  case RoleKind::Description:
    return Append(out, "the description");
  case RoleKind::Question:
    return Append(out, "question ", r.question);
  case RoleKind::Choice:
    return Append(out, "choice ", r.choice, " of question ", r.question);
  case RoleKind::Answer:
    return Append(out, "the answer of question ", r.question);
  case RoleKind::Extra:
    break;
  }
  // Only Extra gets here, the other kinds having returned. The number shown is 1-based, so index
  // 252 reads as record 253.
  Append(out, "record ", role.record + 1, " (after the set)");
}

int FieldLimit(int record) {
  switch (RoleOf(record).kind) {
  case RoleKind::Title:
    return SetTitleSize - 1;
  case RoleKind::Description:
    return SetNoteSize - 1; // the bank's pass over it takes more
  case RoleKind::Question:
    return TextSize - 1;
  case RoleKind::Choice:
    return ChoiceSize - 1;
  case RoleKind::Answer:
    return AnswerSize - 1;
  case RoleKind::Extra:
    break;
  }
  return 0;
}

} // namespace setkit
