// The question sets the game offers: "quiz.cfg" names up to five question files, each of which
// gives its set's title and description.
#pragma once

#include <cstdint>

inline constexpr int MaxSets = 5;
inline constexpr int SetFileSize = 65;
inline constexpr int SetTitleSize = 65;
inline constexpr int SetNoteSize = 52;

extern char SetFiles[MaxSets][SetFileSize];
extern char SetTitles[MaxSets][SetTitleSize]; // may be full, with no terminator
extern char SetNotes[MaxSets][SetNoteSize];   // likewise
extern std::int16_t SetCount;

// Reads the catalog before anything else; ends the program when "quiz.cfg" (exit 1, no
// message) or one of its question files (QuitGame) cannot be opened.
void LoadCatalog();
