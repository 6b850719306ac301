#include "quiz/shutdown.h"

#include "dos/console.h"
#include "pc98/conio.h"
#include "quiz/graphics.h"
#include "quiz/keyboard.h"
#include "quiz/screen_control.h"

void QuitGame() {
  ConPuts("\x83\x41\x83\x66\x83\x85\x81\x5b\x81\x44\x81\x44\x81\x44"); // アデュー．．．
  UnhookKeyboard();
  FkeyLineOn();
  clrscr(); // the window is the whole screen here: the farewell goes with it
  GraphicsOff();
  dos::exit(1);
}
