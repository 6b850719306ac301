// Where the game's text lands on the screen: the rows a question screen needs in the question
// window, and the columns a title takes.
#pragma once

#include "common/game_facts.h"

#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace setkit {

inline constexpr int QuizWindowColumns = QuizWindow.right - QuizWindow.left + 1;
inline constexpr int QuizWindowRows = QuizWindow.bottom - QuizWindow.top + 1;

// The play screen's frame spans columns 1 to 46; the title is written from column 3 of its top
// row, and the top-right corner takes columns 45 and 46.
inline constexpr int TitleColumn = 3;
inline constexpr int FrameRightColumn = 46;
inline constexpr int TitleColumnsBeforeCorner = FrameRightColumn - 2 - TitleColumn + 1; // 42

// Where the console put one character: which of the texts written it belongs to (-1 for the
// game's own text), its bytes there, and its row and first column in the window.
struct PlacedChar {
  int piece;
  int offset, length;
  int row, column, width;
  char bytes[2];
};

// Gives the elements a vector grows by no value: vector's resize would zero each one, which
// the fuzz builds do as a checked copy each, when the writer fills in every field itself.
template <class T> struct LeftUnset : std::allocator<T> {
  template <class U> struct rebind { using other = LeftUnset<U>; };
  LeftUnset() = default;
  template <class U> LeftUnset(const LeftUnset<U>&) noexcept {}
  template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
  template <class U, class... A> void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

// The characters of a screen, in the order written.
using PlacedChars = std::vector<PlacedChar, LeftUnset<PlacedChar>>;

// A text cursor in a window `columns` wide and unbounded downwards, following the console:
// "\n" one row down in the same column, "\r" back to the left edge, wrapping at the right
// edge, a double-byte character never split over two rows.
class WindowCursor {
public:
  explicit WindowCursor(int columns, int column = 1) : columns_(columns), column_(column) {}
  // Writes the text; each character it shows is added to `placed`, if given, as `piece`.
  void Write(std::string_view sjis, int piece = -1, PlacedChars* placed = nullptr);
  int Row() const { return row_; }
  int Column() const { return column_; }

private:
  int columns_;
  int row_ = 1;
  int column_ = 1;
};

// Columns the text takes on one row, as the console writes it.
int TextColumns(std::string_view sjis);

// The row of the question window (1 = its top) on which the answer prompt stands after the
// game has written question `number` with its three choices; more than QuizWindowRows means
// the window has scrolled. `placed`, if given, receives every character of the screen, the
// question's as piece 0 and the choices' as pieces 1 to 3.
int QuestionScreenRows(int number, std::string_view text, std::string_view choice1,
                       std::string_view choice2, std::string_view choice3,
                       PlacedChars* placed = nullptr);

} // namespace setkit
