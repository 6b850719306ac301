// A small terminal for the tests: it reads the bytes the frame writer sends (cursor moves,
// colours, underline, clearing, UTF-8 text) and keeps the cells they leave, with wide
// characters as terminals treat them: writing over either half of one blanks the other half.
// Characters of ambiguous width take `ambiguous` columns; a combining mark joins the character
// written before it.
#pragma once

#include "host/terminal/colours.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace testing_terminal {

struct ModelCell {
  char32_t cp = U' ';
  int width = 1; // 2 for a wide character, 0 for its right half
  host::terminal::TermColour fg = 0, bg = 0;
  bool fg_set = false, bg_set = false;
  bool underline = false;
  char32_t mark = 0;  // a combining mark on `cp`
  bool image = false; // a sixel image shows here, not written over since
};

class ScreenModel {
public:
  ScreenModel(int columns, int rows, int ambiguous = 1);
  // As if made anew, keeping its buffer.
  void Reset(int columns, int rows, int ambiguous = 1);

  void Feed(std::string_view bytes);
  const ModelCell& At(int row, int column) const { return cells_[row * columns_ + column]; }
  const ModelCell* Row(int row) const { return cells_.data() + row * columns_; }
  // For a test that starts from a screen the terminal is known to show: `count` cells from
  // `row`, `column` on.
  void Set(int row, int column, const ModelCell* cells, int count) {
    std::copy_n(cells, count, cells_.begin() + row * columns_ + column);
  }
  // How many times the screen was cleared whole.
  int Clears() const { return clears_; }
  // Images: kitty pictures sent (and taken away), sixel images drawn. A sixel image is taken
  // to cover `sixel_rows` x `sixel_columns` cells from (`sixel_top`, `sixel_left`).
  int KittyImages() const { return kitty_images_; }
  int KittyDeletes() const { return kitty_deletes_; }
  int SixelImages() const { return sixel_images_; }
  void SetSixelArea(int top, int left, int rows, int columns) {
    sixel_top_ = top, sixel_left_ = left, sixel_rows_ = rows, sixel_columns_ = columns;
  }

private:
  // The parameters as the sequence carries them, without its ESC [ and final byte.
  void Csi(std::string_view params, char final_byte);
  void Put(char32_t cp);
  void Blank(int row, int column);

  int columns_, rows_, ambiguous_;
  std::vector<ModelCell> cells_;
  int last_ = -1; // the cell written last, for a combining mark
  void Command(char kind, std::string_view body);

  int row_ = 0, column_ = 0;
  int kitty_images_ = 0, kitty_deletes_ = 0, sixel_images_ = 0;
  int sixel_top_ = 0, sixel_left_ = 0, sixel_rows_ = 0, sixel_columns_ = 0;
  ModelCell pen_;
  int clears_ = 0;
};

} // namespace testing_terminal
