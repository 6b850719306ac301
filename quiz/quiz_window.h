// The text window of the question area, screen columns and rows, inclusive.
#pragma once

struct TextRect {
  int left, top, right, bottom;
};

inline constexpr TextRect QuizWindow = {3, 2, 44, 23};
