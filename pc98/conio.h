// The text console library of the PC-98 run time, on the machine's text VRAM. Positions are
// 1-based and inclusive; gotoxy, WhereX, WhereY and output work inside the current window,
// SetWindow, SaveText and RestoreText take screen positions.
#pragma once

void SetTextMode(int mode); // 0: 80 x 25, screen cleared, whole-screen window, default attribute
void SetWindow(int left, int top, int right, int bottom);
void clrscr();
void gotoxy(int x, int y);
int WhereX();
int WhereY();
int ConPuts(const char* text);
int ConPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetTextColor(int colour);
void SetTextAttr(
    int attr); // bits 0-3 colour, 100h blink, 200h reverse, 400h underline, 800h vertical line
void SetCursor(int shape); // 0 hidden, 1 block, 2 underline
void Delay(int ms);
int SaveText(int left, int top, int right, int bottom, void* buffer); // 4 bytes a cell
int RestoreText(int left, int top, int right, int bottom, const void* buffer);
