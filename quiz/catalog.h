// The question sets the game offers: "quiz.cfg" names up to five question files, each of which
// gives its set's title and description.
#pragma once

#include "common/game_facts.h"

#include <cstdint>

extern char SetFiles[MaxSets][SetFileSize];
extern char SetTitles[MaxSets][SetTitleSize]; // may be full, with no terminator
extern char SetNotes[MaxSets][SetNoteSize];   // likewise
extern std::int16_t SetCount;

// Reads the catalog before anything else; ends the program when "quiz.cfg" (exit 1, no
// message) or one of its question files (QuitGame) cannot be opened.
void LoadCatalog();
