// Arbitrary bytes as a question file, through the game's own readers and screens. Every input:
// the catalog takes its title and description, the bank loads the set, and ten of its
// questions are asked in the question window and answered with a keypad key, the answer field
// read as a number: every fifth one, from a first chosen by the input's bytes, so that every
// question is asked by a fifth of the inputs, both one- and two-digit numbers by each. One
// input in 1024: the whole game instead, the title menu showing the set, all fifty questions
// played to the verdict with its pictures, and back to the menu. The whole game costs about
// as much as 100 of the others, most of it in filling the screen and the pictures, which no
// input changes. Which inputs do what is fixed by their bytes, so an input run alone does what
// it did in a long run.
#include "common/game_facts.h"
#include "common/question_file.h"
#include "fuzz_support.h"
#include "game_state.h"
#include "pc98/conio.h"
#include "quiz/catalog.h"
#include "quiz/keyboard.h"
#include "quiz/play.h"
#include "quiz/question_bank.h"
#include "quiz/quiz_main.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint8_t Answers[3] = {KeyPad1, KeyPad2, KeyPad3};

// The title menu, the first set chosen, every question answered, the verdict left with
// RETURN and the menu with ESC. Each key comes a second after the one before it, when the
// game waits for it: it never takes that long between two waits.
void PlayWholeGame(fuzz::GuestMachine& guest) {
  std::int64_t at = 10;
  guest.Tap(KeyPad1, at);
  for (int i = 0; i < QuestionsPerSet; ++i) guest.Tap(Answers[i % 3], at += 1000);
  guest.Tap(KeyReturn, at += 1000);
  guest.Tap(KeyEsc, at += 1000);
  FUZZ_CHECK(fuzz::RunProgram(QuizMain) == 1);
  FUZZ_CHECK(Score >= 0 && Score <= QuestionsPerSet);
  guest.CheckScreen();
  // The ESC's release is still to come when the game ends. Delivered now, it leaves nothing of
  // this input's allocated, which would make libFuzzer run the input again to look for a leak.
  guest.machine().RunFor(1000, 0);
}

void AskQuestions(fuzz::GuestMachine& guest, int first) {
  FUZZ_CHECK(fuzz::RunProgram(LoadCatalog) == 0);
  FUZZ_CHECK(SetCount == 1);
  FUZZ_CHECK(LoadQuestions("set.q") == 1);
  FUZZ_CHECK(QuestionCount == QuestionsPerSet);
  SetWindow(QuizWindow.left, QuizWindow.top, QuizWindow.right, QuizWindow.bottom);
  HookKeyboard();
  Key = KeyNone;
  Active = 1;
  for (auto i = static_cast<std::int16_t>(first); i < QuestionCount; i += 5) {
    SetCursor(1);
    AskQuestion(i);
    SetCursor(0);
    // A wait with no key to come would spin for ever: the key is there before it starts.
    guest.Tap(Answers[i % 3], guest.machine().NowMs() + 1);
    std::int16_t right = WaitAnswer(i);
    FUZZ_CHECK(right == 0 || right == 1);
    FUZZ_CHECK(Active == 1);
    guest.CheckScreen();
    Delay(200); // the key's release, before the next wait
  }
  UnhookKeyboard();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  fuzz::WriteFile("quiz.cfg", "set.q\r\n");
  fuzz::WriteGamePictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("set.q", data, size);
  fuzz::ResetGame();
  fuzz::GuestMachine guest;
  std::uint32_t hash = fuzz::Hash(data, size);
  if (hash % 1024 == 0)
    PlayWholeGame(guest);
  else
    AskQuestions(guest, static_cast<int>(hash / 1024 % 5));
  return 0;
}
