// SHIFT during a question hides the game behind a search in progress until SHIFT comes again.
#pragma once

// Returns with the play screen's text back, the window QuizWindow with the cursor at its
// top-left, the attribute white, the cursor hidden and the graphics display on. Key is left
// as it is.
void BossScreen();
