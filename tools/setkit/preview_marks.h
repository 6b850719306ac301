// The rows `setkit preview` marks on a question screen: those around each break the check warns
// about, so the author sees them where the game shows them.
#pragma once

#include "tools/setkit/line_breaks.h"

#include <string>
#include <vector>

namespace setkit {

struct RowMark {
  int screen_row = 0; // 1 to 25, the upper of the two rows
  std::string note;   // UTF-8, what is wrong there
};

// The marks of screen "q01" to "q50" (none for any other screen, and none for a break scrolled
// out of the window).
std::vector<RowMark> MarksOfScreen(const std::string& screen, const std::vector<BadBreak>& breaks);

// A text dump (one line a screen row) with each marked pair of rows noted at its right.
std::string MarkedDump(const std::string& dump, const std::vector<RowMark>& marks);

// HTML boxes over a 640 by 400 screen image around each marked pair of rows.
std::string MarkBoxes(const std::vector<RowMark>& marks);

} // namespace setkit
