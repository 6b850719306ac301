// Arbitrary bytes as a question file, through the game's own readers and screens: the catalog
// takes its title and description and the title menu shows them; then the bank loads the set
// and every question is asked in the question window and answered with a keypad key, the
// answer field read as a number. The questions are driven directly rather than through a
// whole played set, whose two pictures would cost most of every run.
#include "common/game_facts.h"
#include "fuzz_support.h"
#include "game_state.h"
#include "pc98/conio.h"
#include "quiz/keyboard.h"
#include "quiz/play.h"
#include "quiz/question_bank.h"
#include "quiz/quiz_main.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  fuzz::WriteFile("quiz.cfg", "set.q\r\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("set.q", data, size);
  fuzz::ResetGame();
  fuzz::GuestMachine guest;

  // The title menu, left with ESC once it waits for its key.
  guest.Tap(KeyEsc, 10);
  FUZZ_CHECK(fuzz::RunProgram(QuizMain) == 1);
  guest.CheckScreen();

  FUZZ_CHECK(LoadQuestions("set.q") == 1);
  FUZZ_CHECK(QuestionCount == 50);
  SetWindow(QuizWindow.left, QuizWindow.top, QuizWindow.right, QuizWindow.bottom);
  HookKeyboard(); // given back by the quit
  Key = KeyNone;
  Active = 1;
  static constexpr std::uint8_t keys[3] = {KeyPad1, KeyPad2, KeyPad3};
  for (std::int16_t i = 0; i < QuestionCount; ++i) {
    SetCursor(1);
    AskQuestion(i);
    SetCursor(0);
    // A wait with no key to come would spin for ever: the key is there before it starts.
    guest.Tap(keys[i % 3], guest.machine().NowMs() + 1);
    std::int16_t right = WaitAnswer(i);
    FUZZ_CHECK(right == 0 || right == 1);
    FUZZ_CHECK(Active == 1);
    guest.CheckScreen();
    Delay(200); // the key's release, before the next wait
  }
  return 0;
}
