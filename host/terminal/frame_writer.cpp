#include "host/terminal/frame_writer.h"

#include "host/char_width.h"
#include "host/terminal/terminal_images.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace host::terminal {
namespace {

constexpr const char* BeginUpdate = "\x1b[?2026h"; // terminals without it ignore both
constexpr const char* EndUpdate = "\x1b[?2026l";
constexpr const char* ClearAll = "\x1b[0m\x1b[2J";

// The frame and the picture are made of these: counting them saves a cursor move a cell.
bool IsBoxOrBlock(char32_t cp) {
  return cp >= 0x2500 && cp <= 0x259F;
}

// `text` cut into lines of at most `width` columns at its spaces (a word longer than a line is
// cut where the line ends).
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end + 1;
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) lines.push_back(line), line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (word.empty()) continue;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width)
      lines.push_back(line), line.clear();
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

} // namespace

FrameWriter::FrameWriter(ColourDepth depth) : depth_(depth), last_(std::make_unique<TermFrame>()) {}

char* FrameWriter::MoveTo(int row, int column, char* at) {
  if (cursor_known_ && row == row_ && column == column_) return at;
  *at++ = '\x1b';
  *at++ = '[';
  if (cursor_known_ && row == row_) {
    at = PutNumber(column + 1, at);
    *at++ = 'G';
  } else {
    at = PutNumber(row + 1, at);
    *at++ = ';';
    at = PutNumber(column + 1, at);
    *at++ = 'H';
  }
  cursor_known_ = true;
  row_ = row;
  column_ = column;
  return at;
}

char* FrameWriter::SetLooks(const TermCell& cell, char* at) {
  // A blank cell without underline shows no foreground: whatever is set stays.
  bool needs_fg = cell.cp != U' ' || cell.underline;
  bool underline = !looks_known_ || cell.underline != underline_;
  bool fg = needs_fg && (!looks_known_ || !fg_known_ || cell.fg != fg_);
  bool bg = cell.default_bg ? !looks_known_ || !bg_default_
                            : !looks_known_ || bg_default_ || cell.bg != bg_;
  if (fg) {
    fg_ = cell.fg;
    fg_known_ = true;
  }
  bg_ = cell.bg;
  bg_default_ = cell.default_bg;
  underline_ = cell.underline;
  looks_known_ = true;
  if (!underline && !fg && !bg) return at;
  *at++ = '\x1b';
  *at++ = '[';
  const char* first = at;
  auto next = [&at, first] {
    if (at != first) *at++ = ';';
  };
  if (underline) {
    next();
    if (!cell.underline) *at++ = '2';
    *at++ = '4';
  }
  if (fg) {
    next();
    at = PutColourParameters(cell.fg, false, depth_, at);
  }
  if (bg && cell.default_bg) {
    next();
    *at++ = '4';
    *at++ = '9';
  } else if (bg) {
    next();
    at = PutColourParameters(cell.bg, true, depth_, at);
  }
  *at++ = 'm';
  return at;
}

void FrameWriter::AssumeShown(const TermFrame& frame, int top, int left) {
  *last_ = frame;
  valid_ = true;
  top_ = top;
  left_ = left;
  shown_graphics_ = frame.graphics_version;
  cursor_known_ = false;
  looks_known_ = false;
  fg_known_ = false;
}

void FrameWriter::SetImages(GraphicsMode mode, int cell_width, int cell_height, int terminal_rows) {
  mode_ = mode;
  cell_width_ = cell_width;
  cell_height_ = cell_height;
  terminal_rows_ = terminal_rows;
  valid_ = false;
}

void FrameWriter::Write(const TermFrame& frame, int top, int left, std::string& out,
                        RgbPicture graphics) {
  std::size_t start = out.size();
  out += BeginUpdate;
  std::size_t body = out.size();
  bool whole = !valid_ || top != top_ || left != left_;
  if (whole) {
    out += ClearAll;
    cursor_known_ = false;
    looks_known_ = false;
    fg_known_ = false;
  }
  bool images = mode_ != GraphicsMode::Blocks && graphics.rgb;
  bool image_due = images && (whole || frame.graphics_version != shown_graphics_);
  bool sixel = images && mode_ == GraphicsMode::Sixel;
  // xterm leaves out the last dots of a sixel image that reaches the terminal's last row: there
  // the last row shows the picture in blocks.
  int image_rows =
      sixel && top + pc98::TextRows >= terminal_rows_ ? pc98::TextRows - 1 : pc98::TextRows;
  // A sixel image is in the cells themselves: where text gives way to the picture, the image
  // is drawn again, and the text over it after it.
  for (int r = 0; sixel && !image_due && r < image_rows; ++r)
    for (int c = 0; c < pc98::TextColumns; ++c)
      if (frame.cells[r][c].picture && !last_->cells[r][c].picture) image_due = true;
  if (image_due) {
    if (sixel) {
      RgbPicture rows = graphics;
      rows.height = graphics.height * image_rows / pc98::TextRows;
      AppendSixelImage(rows, top, left, pc98::TextColumns, image_rows, cell_width_, cell_height_,
                       out);
    } else {
      char move[MaxMove];
      out.append(move, static_cast<std::size_t>(MoveTo(top, left, move) - move));
      AppendKittyImage(graphics, pc98::TextColumns, pc98::TextRows, out);
    }
    cursor_known_ = false;
    shown_graphics_ = frame.graphics_version;
  }
  bool all_text = whole || (sixel && image_due);
  // The cells' bytes gather here and go to `out` a few hundred at a time: a frame drawn whole
  // is thousands of short pieces.
  constexpr int MaxCell = MaxMove + MaxLooks + 2 * text::MaxUtf8Bytes;
  char cells_bytes[16 * MaxCell];
  char* at = cells_bytes;
  for (int r = 0; r < pc98::TextRows; ++r) {
    const TermCell* cells = frame.cells[r];
    const TermCell* before = last_->cells[r];
    // A row copied as it was, byte for byte, as the builder copies the rows it need not build
    // again, has nothing to send; any other is compared cell by cell.
    if (!all_text && std::memcmp(cells, before, sizeof frame.cells[r]) == 0) continue;
    for (int c = 0; c < pc98::TextColumns; ++c) {
      const TermCell& cell = cells[c];
      if (cell.width == 0) continue; // the right half of a wide character, sent with it
      bool under_image = images && cell.picture && (!sixel || r < image_rows);
      if (sixel && under_image) continue; // the image shows it
      bool wide = cell.width == 2 && c + 1 < pc98::TextColumns;
      bool changed = all_text || cell != before[c] || (wide && cells[c + 1] != before[c + 1]);
      if (!changed) continue;
      // Over a kitty image, a picture cell is a space through which the image shows.
      TermCell sent = cell;
      if (under_image) {
        sent = {};
        sent.default_bg = true;
      }
      if (at + MaxCell > std::end(cells_bytes)) {
        out.append(cells_bytes, static_cast<std::size_t>(at - cells_bytes));
        at = cells_bytes;
      }
      at = MoveTo(top + r, left + c, at);
      at = SetLooks(sent, at);
      at += text::EncodeUtf8(sent.cp, at);
      if (sent.mark) at += text::EncodeUtf8(sent.mark, at);
      if (sent.mark || (IsAmbiguousWidth(sent.cp) && !IsBoxOrBlock(sent.cp))) {
        // Terminals agree least on these: the next cell is reached by an explicit move, so
        // that one that counts otherwise spoils no more than this cell.
        cursor_known_ = false;
      } else {
        column_ += wide ? 2 : 1;
        // With autowrap off a write in the terminal's last column leaves the cursor there.
        if (column_ >= left + pc98::TextColumns) cursor_known_ = false;
      }
    }
    // What the terminal shows now; a row passed over above shows it already.
    std::copy_n(cells, pc98::TextColumns, last_->cells[r]);
  }
  out.append(cells_bytes, static_cast<std::size_t>(at - cells_bytes));
  valid_ = true;
  top_ = top;
  left_ = left;
  if (out.size() == body) {
    out.resize(start);
    return;
  }
  out += EndUpdate;
}

void FrameWriter::WriteTooSmall(int columns, int rows, std::string& out) {
  valid_ = false;
  if (mode_ == GraphicsMode::Kitty) AppendKittyDelete(out);
  cursor_known_ = false;
  looks_known_ = false;
  fg_known_ = false;
  out += ClearAll;
  if (columns <= 0 || rows <= 0) return;
  std::string text = "Palisander needs a terminal of at least " +
                     std::to_string(pc98::TextColumns) + " x " + std::to_string(pc98::TextRows) +
                     "; this one is " + std::to_string(columns) + " x " + std::to_string(rows) +
                     ". Please make it larger.";
  std::vector<std::string> lines = WrapWords(text, columns);
  int first = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (int i = 0; i < static_cast<int>(lines.size()) && first + i < rows; ++i) {
    int indent = std::max(0, (columns - static_cast<int>(lines[i].size())) / 2);
    out += "\x1b[";
    AppendNumber(first + i + 1, out);
    out += ';';
    AppendNumber(indent + 1, out);
    out += 'H';
    out += lines[i];
  }
}

} // namespace host::terminal
