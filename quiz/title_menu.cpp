// The game's main: catalog, screens and keyboard, then the title menu until ESC.
#include "pc98/conio.h"
#include "pc98/guest.h"
#include "quiz/catalog.h"
#include "quiz/graphics.h"
#include "quiz/keyboard.h"
#include "quiz/play.h"
#include "quiz/quiz_main.h"
#include "quiz/screen_control.h"
#include "quiz/shutdown.h"

namespace {

const char Notice[] = "(C) The Palisander developers";

void DrawTitleScreen() {
  GrcgFillBox(0, 0, 640, 400, 1); // also covers the last set's picture
  SetWindow(1, 1, 80, 25);
  clrscr();
  SetTextColor(15);
  gotoxy(3, 2);
  ConPuts("PALISANDER 1.10");
  gotoxy(15, 6);
  SetTextColor(15);
  ConPrintf("\x83\x5e\x83\x43\x83\x67\x83\x8b\x81\x5e\x8f\x6f\x91\xe8"); // タイトル／出題
  for (int i = 0; i < SetCount; ++i) {
    gotoxy(15, 8 + 2 * i);
    SetTextColor(14);
    ConPrintf("%d %.*s", i + 1, SetTitleSize, SetTitles[i]);
    gotoxy(19, 9 + 2 * i);
    SetTextColor(15);
    ConPrintf("%.*s", SetNoteSize, SetNotes[i]);
  }
  gotoxy(25, 22);
  SetTextColor(3);
  ConPuts(Notice);
}

} // namespace

void QuizMain() {
  LoadCatalog();
  SetTextMode(0);
  SetTextAttr(15);
  SetCursor(0);
  clrscr();
  FkeyLineOff();
  InitGraphics();
  SetPlanes();
  LoadPalette();
  HookKeyboard();
  Key = KeyNone; // its load value 0 is ESC's code
  bool running = true;
  while (running) {
    DrawTitleScreen();
    Active = 1;
    // Key is read afresh for each test; a set returns with Active 0 and Key 1, so the tests
    // after it in the same pass find nothing and the menu is drawn again.
    while (Active == 1) {
      if (SetCount > 0 && Key == KeyPad1) RunSet(0);
      if (SetCount > 1 && Key == KeyPad2) RunSet(1);
      if (SetCount > 2 && Key == KeyPad3) RunSet(2);
      if (SetCount > 3 && Key == KeyPad4) RunSet(3);
      if (SetCount > 4 && Key == KeyPad5) RunSet(4);
      if (Key == KeyEsc) {
        Active = 0;
        running = false;
      }
      if (Active == 1) pc98::WaitForInterrupt();
    }
  }
  QuitGame();
}
