#include "quiz/play.h"

#include "common/game_facts.h"
#include "pc98/conio.h"
#include "pc98/guest.h"
#include "quiz/boss_screen.h"
#include "quiz/catalog.h"
#include "quiz/keyboard.h"
#include "quiz/picture.h"
#include "quiz/question_bank.h"
#include "quiz/screen_control.h"
#include "quiz/shutdown.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::int16_t Score;
std::uint8_t Active;

namespace {

constexpr int PictureX = 368;
constexpr int PictureY = 0;

void ShowPictureFile(const char* name) {
  LoadPicture(name);
  ShowPicture(PictureX, PictureY);
}

// The answer field as the standard text-to-long conversion reads it, kept within the field
// even when the field holds no terminator.
long AnswerValue(const QuestionRecord& q) {
  char text[AnswerSize + 1] = {};
  std::memcpy(text, q.Answer, AnswerSize);
  return std::strtol(text, nullptr, 10);
}

void WaitResultKey() {
  for (;;) {
    if (Key == KeyReturn || Key == KeyEsc) break;
    pc98::WaitForInterrupt();
  }
  Key = KeyNone;
}

void ShowVerdict() {
  SetTextColor(14);
  if (Score < 40) {
    ShowPictureFile("quiz2.gt3");
    // まだまだ、青いわね．．．
    ConPuts("\x82\xdc\x82\xbe\x82\xdc\x82\xbe\x81\x41\x90\xc2\x82\xa2\x82\xed\x82\xcb\x81\x44"
            "\x81\x44\x81\x44\n\r");
  } else if (Score < 50) {
    ShowPictureFile("quiz3.gt3");
    // もう少しだったわね。
    ConPuts("\x82\xe0\x82\xa4\x8f\xad\x82\xb5\x82\xbe\x82\xc1\x82\xbd\x82\xed\x82\xcb\x81\x42"
            "\n\r");
  } else if (Score == 50) {
    ShowPictureFile("quiz4.gt3");
    // あんた、ただ者じゃないよ．．．
    ConPuts("\x82\xa0\x82\xf1\x82\xbd\x81\x41\x82\xbd\x82\xbe\x8e\xd2\x82\xb6\x82\xe1\x82\xc8"
            "\x82\xa2\x82\xe6\x81\x44\x81\x44\x81\x44\n\r");
  }
}

} // namespace

void RunSet(std::int16_t index) {
  // On this machine the set loads before the keypad key that chose it is released; without
  // this, that key would answer question 1.
  Key = KeyNone;
  clrscr();
  if (LoadQuestions(SetFiles[index]) == 0) {
    ConPuts("error in load qdata");
    QuitGame();
  }
  DrawFrame(1, 1, 46, 25, 3);
  gotoxy(3, 1);
  SetTextColor(14);
  ConPrintf("%.*s", SetTitleSize, SetTitles[index]);
  SetWindow(QuizWindow.left, QuizWindow.top, QuizWindow.right, QuizWindow.bottom);
  PlaySet();
  Active = 0;
  Key = KeyNone; // the ESC that ended the set must not reach the menu
}

void PlaySet() {
  SetTextColor(15);
  ShowPictureFile("quiz1.gt3");
  Score = 0;
  for (std::int16_t i = 0; i < QuestionCount && Active == 1; ++i) {
    SetCursor(1);
    AskQuestion(i);
    SetCursor(0);
    std::int16_t right = WaitAnswer(i);
    if (Active == 0) continue; // ESC: no judgement, no pause
    if (right == 1) {
      SetTextColor(2);
      ConPrintf("\x90\xb3\x89\xf0  \n\r"); // 正解
      ++Score;
    } else {
      SetTextColor(4);
      ConPrintf("\x8a\xd4\x88\xe1\x82\xa2\n\r"); // 間違い
    }
    Delay(500);
  }
  if (Active == 0) return;

  clrscr();
  SetTextColor(15);
  ConPuts("\n\r");
  std::int16_t rate =
      static_cast<std::int16_t>(static_cast<std::int16_t>(Score * 100) / QuestionCount);
  // %d問中 : 正解 %d問 : 正答率 %d％
  ConPrintf("\n\r%d\x96\xe2\x92\x86 : \x90\xb3\x89\xf0 %d\x96\xe2 : \x90\xb3\x93\x9a\x97\xa6 "
            "%d\x81\x93\n\r",
            QuestionCount, Score, rate);
  ConPuts("\n\r");
  ShowVerdict();
  SetTextColor(4);
  ConPuts("\n\r");
  ConPrintf("Strike [RETURN]");
  WaitResultKey();
}

void AskQuestion(std::int16_t index) {
  const QuestionRecord& q = Questions[index];
  char number[8]; // room for any 16-bit value
  std::snprintf(number, sizeof number, "%d", index + 1);
  SetTextColor(2);
  clrscr();
  ConPrintf("\n\r\x91\xe6%s\x96\xe2 \n\r  %.*s", number, TextSize, q.Text); // 第%s問
  SetTextColor(15);
  ConPrintf("\n");
  ConPrintf("\n\r\x82\x50 "); // １
  ConPrintf("%.*s\n", ChoiceSize, q.Choice1);
  ConPrintf("\n\r\x82\x51 "); // ２
  ConPrintf("%.*s\n", ChoiceSize, q.Choice2);
  ConPrintf("\n\r\x82\x52 "); // ３
  ConPrintf("%.*s\n", ChoiceSize, q.Choice3);
  SetTextColor(3);
  ConPrintf("\n\r\x81\x40\x93\x9a\x82\xa6 > "); // 　答え >
}

std::int16_t WaitAnswer(std::int16_t index) {
  int choice = 0;
  bool waiting = true;
  bool left = false;
  // Key is read afresh for each test: it can change between two of them.
  while (waiting) {
    if (Key == KeyShift) {
      int x = WhereX();
      int y = WhereY();
      BossScreen();
      gotoxy(x, y);
    }
    if (Key == KeyPad1) {
      ConPuts("1  ");
      choice = 1;
      waiting = false;
    }
    if (Key == KeyPad2) {
      ConPuts("2  ");
      choice = 2;
      waiting = false;
    }
    if (Key == KeyPad3) {
      ConPuts("3  ");
      choice = 3;
      waiting = false;
    }
    if (Key == KeyEsc) {
      Active = 0;
      left = true;
      waiting = false;
    }
    if (waiting) pc98::WaitForInterrupt();
  }
  if (left) return 0;
  return AnswerValue(Questions[index]) == choice ? 1 : 0;
}
