#include "game_state.h"

#include "fuzz_support.h"
#include "quiz/catalog.h"
#include "quiz/graphics.h"
#include "quiz/keyboard.h"
#include "quiz/picture.h"
#include "quiz/play.h"
#include "quiz/question_bank.h"

#include <cstring>

namespace fuzz {

void ResetGame() {
  std::memset(SetFiles, 0, sizeof SetFiles);
  std::memset(SetTitles, 0, sizeof SetTitles);
  std::memset(SetNotes, 0, sizeof SetNotes);
  SetCount = 0;
  std::memset(Questions, 0, sizeof Questions);
  QuestionCount = 0;
  std::memset(PictureBuffer, 0, sizeof PictureBuffer);
  Score = 0;
  Active = 0;
  Key = 0;
  Hooked = false;
  DrawPage = 0;
  ShowPage = 0;
  SetPlanes();
}

void WriteGamePictures() {
  // A header alone: the data reads as missing bytes, which is the quickest picture to load.
  for (const char* name : {"quiz1.gt3", "quiz2.gt3", "quiz3.gt3", "quiz4.gt3"})
    WriteFile(name, "272 400");
}

} // namespace fuzz
