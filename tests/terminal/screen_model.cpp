/*
 * Plays a terminal: it reads the bytes a program would send to one and keeps the resulting cells.
 * Feed cuts the bytes into string commands, control sequences and characters, and hands them to
 * Command, Csi and Put. These share the cursor, the pen with the current colours, and the index of
 * the last character written, all of which carry over from one Feed to the next. A sequence may
 * not be split between calls, though: an unfinished one throws, as does nearly everything the
 * model does not expect, so that a stray byte fails the test.
 */
#include "screen_model.h"

#include "host/char_width.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace testing_terminal {
namespace {

// Apart, so that reading a parameter stays small: the model reads thousands a frame.
[[noreturn]] void MissingParameter() {
  throw std::out_of_range("a missing parameter");
}

} // namespace

using host::TerminalColumns;

ScreenModel::ScreenModel(int columns, int rows, int ambiguous)
    : columns_(columns), rows_(rows), ambiguous_(ambiguous),
      cells_(static_cast<std::size_t>(columns * rows)) {}

// Starts from a fresh model so that the cursor, pen and counters all return to their defaults, but
// takes over the old cell buffer so that its memory is used again.
void ScreenModel::Reset(int columns, int rows, int ambiguous) {
  ScreenModel fresh(0, 0, ambiguous);
  fresh.columns_ = columns;
  fresh.rows_ = rows;
  fresh.cells_.swap(cells_);
  // A row made cell by cell, copied whole to the rest: a fuzz target resets the model for
  // every input.
  fresh.cells_.resize(static_cast<std::size_t>(columns * rows));
  // The resize keeps old cells that still fit, so all of them have to be overwritten. With no rows
  // there is no first row to fill or copy.
  if (rows > 0) {
    std::fill_n(fresh.cells_.begin(), columns, ModelCell{});
    for (int row = 1; row < rows; ++row)
      std::copy_n(fresh.cells_.begin(), columns, fresh.cells_.begin() + row * columns);
  }
  *this = std::move(fresh);
}

void ScreenModel::Feed(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    // Both kinds of string run to ESC \, and the body passed on leaves out the introducer and that
    // ending.
    if (b == 0x1B && i + 1 < bytes.size() && (bytes[i + 1] == '_' || bytes[i + 1] == 'P')) {
      std::size_t end = bytes.find("\x1b\\", i + 2);
      if (end == std::string_view::npos) throw std::runtime_error("unfinished string command");
      Command(bytes[i + 1], bytes.substr(i + 2, end - i - 2));
      i = end + 2;
      continue;
    }
    if (b == 0x1B) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') throw std::runtime_error("lone ESC");
      std::size_t j = i + 2;
      while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
      if (j >= bytes.size()) throw std::runtime_error("unfinished sequence");
      Csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
      i = j + 1;
      continue;
    }
    // Newline and carriage return are refused too: the cursor may be moved only by sequences.
    if (b < 0x20) throw std::runtime_error("control byte in the output");
    char32_t cp = b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload bits. For E3 81 82, `more` is 2 and the mask 0x0F,
    // which leaves 3; the next two bytes add six bits each and give U+3042.
    if (more) cp = b & (0x3F >> more);
    if (bytes.size() - i <= static_cast<std::size_t>(more))
      throw std::runtime_error("unfinished UTF-8 sequence");
    for (int k = 0; k < more; ++k) cp = cp << 6 | (static_cast<unsigned char>(bytes[++i]) & 0x3F);
    ++i;
    Put(cp);
  }
}

void ScreenModel::Command(char kind, std::string_view body) {
  if (kind == '_') {
    if (body.substr(0, 1) != "G") throw std::runtime_error("an unknown application command");
    if (body.find("a=T") != std::string_view::npos) ++kitty_images_;
    if (body.find("a=d") != std::string_view::npos) ++kitty_deletes_;
    return;
  }
  ++sixel_images_;
  // The picture's data is not decoded. The area set for it is cut to the screen, and its cells
  // lose their text and are marked as image.
  for (int r = sixel_top_; r < sixel_top_ + sixel_rows_ && r < rows_; ++r)
    for (int c = sixel_left_; c < sixel_left_ + sixel_columns_ && c < columns_; ++c) {
      ModelCell& cell = cells_[r * columns_ + c];
      cell = ModelCell{};
      cell.image = true;
    }
}

void ScreenModel::Csi(std::string_view params, char final_byte) {
  if (!params.empty() && params[0] == '?') return; // modes
  // The writer sends a handful of numbers at most: a fixed array keeps the fuzzer's model of
  // the terminal from allocating for every sequence it reads.
  constexpr int MaxParams = 32;
  // The count starts at 1 because an empty list still stands for one parameter of 0, as do empty
  // places between semicolons.
  int values[MaxParams] = {};
  int count = 1;
  bool digits = true; // still in the number's leading digits, as atoi reads them
  for (char ch : params) {
    if (ch == ';') {
      if (count == MaxParams) throw std::runtime_error("too many parameters");
      ++count;
      digits = true;
    } else if (digits && ch >= '0' && ch <= '9') {
      int& v = values[count - 1];
      // Checked before the multiplication, so a value never gets beyond 999999 and cannot
      // overflow.
      if (v > 99999) throw std::runtime_error("a parameter out of range");
      v = v * 10 + (ch - '0');
    } else {
      digits = false;
    }
  }
  auto p = [&](int k) {
    if (k >= count) [[unlikely]]
      MissingParameter();
    return values[k];
  };
  switch (final_byte) {
  case 'H':
    // Positions count from 1 and a 0 or missing number means 1: "5;12" gives row_ 4 and column_
    // 11. The range is not checked here; Put does that when something is written.
    row_ = (p(0) ? p(0) : 1) - 1;
    column_ = (count > 1 && p(1) ? p(1) : 1) - 1;
    return;
  case 'G':
    column_ = (p(0) ? p(0) : 1) - 1;
    return;
  case 'J':
    if (p(0) != 2) throw std::runtime_error("only whole clears are expected");
    // Cleared cells take the pen's background, as in terminals that erase with the current colour.
    // No character is left for a combining mark to join, hence the reset of last_ below.
    for (ModelCell& c : cells_) c = ModelCell{U' ', 1, 0, pen_.bg, false, pen_.bg_set, false};
    ++clears_;
    last_ = -1;
    return;
  case 'm':
    for (int k = 0; k < count; ++k) {
      if (p(k) == 0) {
        pen_ = ModelCell{};
      } else if (p(k) == 4) {
        pen_.underline = true;
      } else if (p(k) == 24) {
        pen_.underline = false;
      } else if (p(k) == 49) {
        pen_.bg = 0;
        pen_.bg_set = false;
      } else if (p(k) == 38 || p(k) == 48) {
        // The colour's numbers follow in the same list, so `k` skips them. 38;2;255;128;0 gives
        // 0xFF8000 and moves on by 4, while 38;5;n takes n as it is and moves on by 2. A list that
        // ends too soon throws in `p`.
        bool fore = p(k) == 38;
        host::terminal::TermColour c = 0;
        if (p(k + 1) == 5) {
          c = static_cast<host::terminal::TermColour>(p(k + 2));
          k += 2;
        } else {
          c = static_cast<host::terminal::TermColour>(p(k + 2) << 16 | p(k + 3) << 8 | p(k + 4));
          k += 4;
        }
        (fore ? pen_.fg : pen_.bg) = c;
        (fore ? pen_.fg_set : pen_.bg_set) = true;
      } else {
        throw std::runtime_error("unexpected SGR parameter");
      }
    }
    return;
  default:
    throw std::runtime_error(std::string("unexpected sequence ending in ") + final_byte);
  }
}

// Only the character goes; the cell keeps its colours.
void ScreenModel::Blank(int row, int column) {
  ModelCell& c = cells_[row * columns_ + column];
  c.cp = U' ';
  c.mark = 0;
  c.width = 1;
}

void ScreenModel::Put(char32_t cp) {
  int width = TerminalColumns(cp, ambiguous_);
  if (width == 0) { // a combining mark joins the character written last
    if (last_ < 0) throw std::runtime_error("a combining mark with nothing before it");
    ModelCell& before = cells_[static_cast<std::size_t>(last_)];
    if (before.mark) throw std::runtime_error("two combining marks on one character");
    before.mark = cp;
    return;
  }
  // A wide character must fit whole: in column 79 of 80 it would need 81 columns and is refused.
  if (row_ < 0 || row_ >= rows_ || column_ < 0 || column_ + width > columns_)
    throw std::runtime_error("write outside the screen");
  // Writing over one half of a wide character destroys the other half as well. With one in columns
  // 10 and 11, a letter put in column 11 finds width 0 there and blanks column 10.
  for (int k = 0; k < width; ++k) {
    int c = column_ + k;
    const ModelCell& old = At(row_, c);
    if (old.width == 0 && c > 0) Blank(row_, c - 1);
    if (old.width == 2 && c + 1 < columns_) Blank(row_, c + 1);
  }
  ModelCell cell = pen_;
  cell.cp = cp;
  cell.width = width;
  cells_[row_ * columns_ + column_] = cell;
  // For a wide character this is its left half, so a mark that follows lands on the cell that
  // holds the character.
  last_ = row_ * columns_ + column_;
  // Width 0 marks the right half, which is what the loop above looks for when the cell is
  // overwritten.
  if (width == 2) {
    cell.cp = 0;
    cell.width = 0;
    cells_[row_ * columns_ + column_ + 1] = cell;
  }
  column_ = std::min(column_ + width, columns_ - 1); // no autowrap: the last column stays
}

} // namespace testing_terminal
