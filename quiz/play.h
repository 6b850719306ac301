// Playing one set: the questions in file order, each judged at once, then the summary and the
// verdict chosen by the number right.
#pragma once

#include <cstdint>

extern std::int16_t Score;  // right answers in the set being played
extern std::uint8_t Active; // the run flag: 0 after ESC in a question and after every set

void RunSet(std::int16_t index); // index into the catalog
void PlaySet();
void AskQuestion(std::int16_t index);
// 1 when the key chosen is the right answer; after ESC (Active 0) the result means nothing.
std::int16_t WaitAnswer(std::int16_t index);
