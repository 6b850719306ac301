// The game's main: title screen and set menu.
#include "quiz/quiz_main.h"

void QuizMain() {}
