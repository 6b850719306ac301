/*
 * Fills the shared question array from one text file, read strictly in sequence, so a record's
 * position alone decides which field of which question it becomes.
 */
#include "quiz/question_bank.h"

#include "common/question_file.h"
#include "dos/stdio.h"

QuestionRecord Questions[QuestionsPerSet];
std::int16_t QuestionCount;

std::int16_t LoadQuestions(const char* name) {
  dos::FILE* in = dos::fopen(name, "rt");
  if (in == nullptr) return 0;
  // The title and the description are passed over; the catalog already holds them.
  char scratch[SkipFieldSize];
  ReadField(in, scratch, sizeof scratch);
  ReadField(in, scratch, sizeof scratch);
  QuestionCount = 0;
  // Each slot is visited, so QuestionCount ends at QuestionsPerSet.
  for (QuestionRecord& q : Questions) {
    ReadField(in, q.Text, TextSize);
    ReadField(in, q.Choice1, ChoiceSize);
    ReadField(in, q.Choice2, ChoiceSize);
    ReadField(in, q.Choice3, ChoiceSize);
    ReadField(in, q.Answer, AnswerSize);
    ++QuestionCount;
  }
  dos::fclose(in);
  return 1;
}
