// The game's facts in numbers, for the game and for the author tools alike: the sizes of the
// fields it reads a set into, how many sets its catalog takes, where the question window stands,
// its sixteen colours and the size of its pictures. The game defines its arrays with them; the
// tools include this header without linking the game.
#pragma once

#include <cstdint>

// The catalog: "quiz.cfg" names up to MaxSets question files, one a line.
inline constexpr int MaxSets = 5;
inline constexpr int SetFileSize = 65;
inline constexpr int SetTitleSize = 65;
inline constexpr int SetNoteSize = 52;

// A question's fields. The question loader passes over a set's title and description with a
// field of SkipFieldSize bytes each.
inline constexpr int TextSize = 130;
inline constexpr int ChoiceSize = 65;
inline constexpr int AnswerSize = 3;
inline constexpr int SkipFieldSize = 65;

// The text window of the question area, screen columns and rows, inclusive.
struct TextRect {
  int left, top, right, bottom;
};
inline constexpr TextRect QuizWindow = {3, 2, 44, 23};

// The analog palette the game loads: green, red, blue, each 0 to 15.
inline constexpr std::uint8_t PaletteTable[16][3] = {
    {0, 0, 0},   {0, 0, 7},    {3, 13, 3},   {0, 15, 15},  {12, 0, 0}, {0, 0, 12},
    {10, 15, 8}, {12, 15, 11}, {4, 4, 4},    {0, 0, 11},   {0, 15, 0}, {10, 15, 15},
    {15, 0, 0},  {15, 0, 15},  {13, 15, 13}, {15, 15, 15},
};

// A picture the game shows beside the question window.
inline constexpr int PictureWidth = 272;
inline constexpr int PictureHeight = 400;
