// Console escape sequences on standard output (the DOS console interprets them) and the
// box-drawing frame of the play screen.
#pragma once

void FkeyLineOff(); // function-key line hidden: all 25 rows free
void FkeyLineOn();
void CursorOff();
void CursorOn();
void ClearScreen();
void ClearLine();
void Locate(int row, int column); // each argument goes out as one raw byte

// A frame of two-column box pieces; positions relative to the current window, inclusive. An
// odd width leaves one blank column before the right-hand pieces.
void DrawFrame(int left, int top, int right, int bottom, int colour);
