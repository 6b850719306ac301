// The questions of the set being played, loaded anew from its question file at every start.
#pragma once

#include "common/game_facts.h"
#include "common/question_file.h"

#include <cstdint>

// Each field ends with a zero within its size for a well-formed file; a record longer than its
// field leaves it full without one, so readers keep to the field's size.
struct QuestionRecord {
  char Text[TextSize];
  char Choice1[ChoiceSize];
  char Choice2[ChoiceSize];
  char Choice3[ChoiceSize];
  char Answer[AnswerSize]; // the right choice in decimal digits
};

extern QuestionRecord Questions[QuestionsPerSet];
extern std::int16_t QuestionCount;

// 0 when the file cannot be opened (the bank untouched), else 1 with all 50 questions read.
std::int16_t LoadQuestions(const char* name);
