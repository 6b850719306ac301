#include "quiz/boss_screen.h"

#include "common/game_facts.h"
#include "dos/console.h"
#include "pc98/conio.h"
#include "pc98/guest.h"
#include "quiz/graphics.h"
#include "quiz/keyboard.h"

#include <cstdint>

namespace {

// Columns 1 to 46 of all 25 rows: the frame, the title and the question area.
constexpr int SavedColumns = 46;
constexpr int SavedRows = 25;
std::uint8_t BossSave[SavedColumns * SavedRows * 4]; // 4,600 bytes

// Exactly 80 columns: "コマンド", 12 blanks, "|<A:>|", 17 blanks, "|", 19 blanks, "|",
// 8 blanks, "|Cap", 4 blanks.
const char StatusLine[] =
    "\x83\x52\x83\x7d\x83\x93\x83\x68            |<A:>|                 |                   "
    "|        |Cap    ";
const char SeekLine[] = ".seek";
// ただいま、データの検索中．．．
const char SearchLine[] = "\x82\xbd\x82\xbe\x82\xa2\x82\xdc\x81\x41\x83\x66\x81\x5b\x83\x5e"
                          "\x82\xcc\x8c\x9f\x8d\xf5\x92\x86\x81\x44\x81\x44\x81\x44";

} // namespace

void BossScreen() {
  GraphicsOff();
  SetWindow(1, 1, 80, 25);
  SaveText(1, 1, SavedColumns, SavedRows, BossSave);
  clrscr();
  Delay(100);
  SetCursor(1);
  SetTextAttr(0x20E); // yellow, reverse: a yellow bar with the characters cut out
  gotoxy(1, 24);
  ConPrintf("%s", StatusLine); // as if it were the format: it holds no %
  SetTextAttr(15);
  // Through standard output, in the system console's own attribute.
  gotoxy(1, 1);
  dos::printf("%s", SeekLine);
  gotoxy(1, 2);
  dos::printf("%s", SearchLine);
  while (Key != KeyShift) pc98::WaitForInterrupt();
  Delay(100);
  SetCursor(0);
  clrscr();
  RestoreText(1, 1, SavedColumns, SavedRows, BossSave);
  SetWindow(QuizWindow.left, QuizWindow.top, QuizWindow.right, QuizWindow.bottom);
  GraphicsOn();
}
