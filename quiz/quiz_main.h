// The game's entry: called by the host's start-up code on the program's thread. It never
// returns; every end of the game goes through exit.
#pragma once

void QuizMain();
