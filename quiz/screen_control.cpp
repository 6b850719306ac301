/*
 * Controls the text screen by two routes: escape sequences through DOS standard output for the
 * cursor, the function-key line and clearing, and line pieces placed with the console calls for
 * frames. DrawFrame builds its box from DrawEdge for the top and bottom and PutPiece for the
 * sides.
 */
#include "quiz/screen_control.h"

#include "dos/console.h"
#include "pc98/conio.h"

namespace {

constexpr int Esc = 0x1B;

// The NEC box-drawing row: 86A2h + n is the piece Unicode puts at U+2500 + n.
const char FrameTopLeft[] = "\x86\xae";     // ┌
const char FrameTop[] = "\x86\xa2";         // ─
const char FrameTopRight[] = "\x86\xb2";    // ┐
const char FrameLeft[] = "\x86\xa4";        // │
const char FrameRight[] = "\x86\xa4";       // │
const char FrameBottomLeft[] = "\x86\xb6";  // └
const char FrameBottom[] = "\x86\xa2";      // ─
const char FrameBottomRight[] = "\x86\xba"; // ┘

void SendEscape(const char* tail) {
  dos::printf("%c", Esc);
  dos::printf("%s", tail);
}

void PutPiece(int column, int row, const char* piece) {
  gotoxy(column, row);
  ConPrintf("%s", piece); // as if the piece were the format: none holds a %
}

void DrawEdge(int left, int right, int row, const char* first, const char* middle,
              const char* last) {
  PutPiece(left, row, first);
  // A piece covers two columns, hence the step of 2 and the last piece at right - 1. With left 1
  // and right 46 the middle pieces stand at 3, 5 and so on to 43, between corners at 1 and 45.
  for (int column = left + 2; column < right - 2; column += 2) PutPiece(column, row, middle);
  PutPiece(right - 1, row, last);
}

} // namespace

// This mode and the cursor's are switches for hiding: h hides and l shows.
void FkeyLineOff() {
  SendEscape("[>1h");
}
void FkeyLineOn() {
  SendEscape("[>1l");
}
void CursorOff() {
  SendEscape("[>5h");
}
void CursorOn() {
  SendEscape("[>5l");
}
void ClearScreen() {
  SendEscape("[2J");
}
void ClearLine() {
  SendEscape("[2K");
}

void Locate(int row, int column) {
  dos::printf("%c", Esc);
  dos::printf("[");
  dos::printf("%c", row & 0xFF);
  dos::printf(";");
  dos::printf("%c", column & 0xFF);
  dos::printf("H");
}

void DrawFrame(int left, int top, int right, int bottom, int colour) {
  SetTextColor(colour);
  DrawEdge(left, right, top, FrameTopLeft, FrameTop, FrameTopRight);
  // The corner rows are left out, or the sides would overwrite the corners.
  for (int row = top + 1; row <= bottom - 1; ++row) {
    PutPiece(left, row, FrameLeft);
    PutPiece(right - 1, row, FrameRight);
  }
  DrawEdge(left, right, bottom, FrameBottomLeft, FrameBottom, FrameBottomRight);
}
