/*
 * Turns the breaks found in the records into notes and boxes for the preview. MarksOfScreen picks
 * those of one question screen and converts window rows to screen rows; MarkedDump and MarkBoxes
 * then show the same marks in text and in HTML.
 */
#include "tools/setkit/preview_marks.h"

#include "common/game_facts.h"
#include "common/question_file.h"
#include "text/utf8.h"
#include "tools/setkit/record_roles.h"

#include <sstream>

namespace setkit {

namespace {

// The PC-98 text screen on the 640 by 400 image: 8 by 16 pixels a cell.
constexpr int CellWidth = 8, CellHeight = 16;

std::string NoteOf(const BadBreak& b) {
  std::string mark = "\"" + text::SjisToUtf8(b.mark) + "\"";
  switch (b.kind) {
  case BreakKind::StartsRow:
    return mark + " starts the lower row";
  case BreakKind::OpensAtRowEnd:
    return mark + " ends the upper row";
  case BreakKind::SplitsWord:
    return "the word " + mark + " is split";
  }
  return "";
}

} // namespace

std::vector<RowMark> MarksOfScreen(const std::string& screen, const std::vector<BadBreak>& breaks) {
  std::vector<RowMark> marks;
  // Lets only names like "q07" through to stoi; "title" and "result" get no marks.
  if (screen.size() != 3 || screen[0] != 'q') return marks;
  int question = std::stoi(screen.substr(1));
  for (const BadBreak& b : breaks) {
    // The upper row must be at least one above the window's last, so that the lower row is inside
    // too.
    if (RoleOf(b.record).question != question || RoleOf(b.record).kind == RoleKind::Title ||
        b.window_row < 1 || b.window_row >= QuizWindow.bottom - QuizWindow.top + 1)
      continue;
    // Both counts start at 1: in a window whose top is row 3, window row 2 is screen row 4.
    marks.push_back({QuizWindow.top + b.window_row - 1, NoteOf(b)});
  }
  return marks;
}

std::string MarkedDump(const std::string& dump, const std::vector<RowMark>& marks) {
  std::istringstream in(dump);
  std::string out, line;
  for (int row = 1; std::getline(in, line); ++row) {
    for (const RowMark& m : marks) {
      // The note stands on the upper row and a bare arrow on the lower; a row shared by two breaks
      // gets both.
      if (row == m.screen_row) line += "  <- " + m.note;
      if (row == m.screen_row + 1) line += "  <-";
    }
    out += line + "\n";
  }
  return out;
}

std::string MarkBoxes(const std::vector<RowMark>& marks) {
  std::string out;
  for (const RowMark& m : marks) {
    // Rows and columns count from 1, pixels from 0: row 5 gives top 64, and the box is 32 pixels
    // high for two rows.
    int left = (QuizWindow.left - 1) * CellWidth, top = (m.screen_row - 1) * CellHeight;
    int width = (QuizWindow.right - QuizWindow.left + 1) * CellWidth;
    out += "<div class=\"mark\" style=\"left: " + std::to_string(left) +
           "px; top: " + std::to_string(top) + "px; width: " + std::to_string(width) +
           "px; height: " + std::to_string(2 * CellHeight) + "px\"></div>";
  }
  return out;
}

} // namespace setkit
