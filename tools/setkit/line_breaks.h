// Where the game's wrapping breaks a text that a Japanese reader would not break there. The
// console wraps at the window's edge cell by cell, as it always did; setkit lays each text out
// the same way and finds the rows that begin with a character typesetting keeps off the start
// of a line (closing brackets and quotes, 、。，．・：；？！, the prolonged sound mark,
// iteration marks, small kana), rows that end with an opening bracket, and words of half-width
// letters and digits cut in two.
#pragma once

#include "tools/setkit/screen_layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace setkit {

enum class BreakKind { StartsRow, OpensAtRowEnd, SplitsWord };

struct BadBreak {
  int record = 0; // 0-based
  BreakKind kind = BreakKind::StartsRow;
  int offset = 0;           // the byte of the record that begins the lower row
  std::string mark;         // the character or the word at fault, Shift-JIS
  std::string upper, lower; // the two rows as the screen shows them, Shift-JIS
  // For a question screen: the window row of `upper` once the whole screen is written, counted
  // from the top of the window as it then stands (a screen too long for the window scrolls).
  int window_row = 0;
};

// The bad breaks of every text of the set the game shows: the title and the description on the
// title menu and the play screen, each question with its choices on its screen. `records` are
// plain Shift-JIS; a question screen with a record longer than its field is passed over.
std::vector<BadBreak> FindBadBreaks(const std::vector<std::string>& records);
std::vector<BadBreak> FindBadBreaks(const std::vector<std::string_view>& records);

// The same in parts, for a caller that lays the screens out anyway. The title (record 0) or
// the description (record 1) on the title menu:
void FindMenuBreaks(int record, std::string_view sjis, std::vector<BadBreak>& found);
// Question `number`'s screen as QuestionScreenRows laid it out: `placed` and the rows it gave.
void FindScreenBreaks(int number, const PlacedChars& placed, int rows,
                      std::vector<BadBreak>& found);

// What is wrong and how to mend it, for a message after "<role> "; `at` names the place of
// the character at fault ("column 21").
std::string BreakProblem(const BadBreak& b, const std::string& at);

} // namespace setkit
