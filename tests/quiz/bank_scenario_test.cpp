// How the question file's records reach the screen and the judgement.
#include "game_run.h"

#include <string>

using namespace game_run;

namespace {

// Each of the six questions gets its own answer field and one key, and row 11 of each dump holds
// the verdict. Leading blanks and trailing letters do not count, so " 2" and "2x" both match key
// 2, while an empty field matches no key.
TEST(BankScenario, AnswerReadAsANumber) {
  struct Case {
    const char* answer;
    char key;
    const char* verdict;
  };
  const Case cases[] = {
      {" 2", '2', "正解"}, {"2", '2', "正解"}, {"4", '2', "間違い"},
      {"", '1', "間違い"}, {"3", '3', "正解"}, {"2x", '2', "正解"},
  };
  GameRun run;
  SetText set;
  std::string script = "run\ntap KP1\nrun\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    set.questions[i].answer = cases[i].answer;
    // The dump comes after 100 ms, while the verdict still stands under its question. The run
    // behind it takes the game to the next question, which the next tap answers.
    script += std::string("tap KP") + cases[i].key + "\nwait 100\ntext j" + std::to_string(i) +
              ".txt\nrun\n";
  }
  run.Forge("s", set);
  run.Catalog({"s.q"});
  run.Pictures();
  ASSERT_EQ(run.Play(script), 3);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(run.Text("j" + std::to_string(i) + ".txt")[11],
              Framed(std::string("　答え > ") + cases[i].key + "  " + cases[i].verdict))
        << "answer \"" << cases[i].answer << "\"";
}

// A title of 70 bytes overfills its 65-byte field, and the 5 bytes left over are read as the next
// record. Everything after it moves down by one: the note becomes question 1 and "Question 1" its
// first choice.
TEST(BankScenario, LongTitlePutsTheBankOutOfStep) {
  GameRun run;
  SetText set;
  set.title = std::string(65, 'T') + "tail!"; // 70 bytes
  set.note = "The description";
  run.Forge("s", set);
  run.Catalog({"s.q"});
  run.Pictures();
  ASSERT_EQ(run.Play("run\ntext menu.txt\ntap KP1\nrun\ntext q1.txt\n"), 3);
  auto menu = run.Text("menu.txt");
  // The menu's title field is full (65 bytes, shown whole); its description takes the rest.
  EXPECT_EQ(menu[7], std::string(14, ' ') + "1 " + std::string(64, 'T'));
  EXPECT_EQ(menu[8], "T" + std::string(17, ' ') + "tail!");
  auto q1 = run.Text("q1.txt");
  EXPECT_EQ(q1[3], Framed("  The description")) << "the description became question 1";
  EXPECT_EQ(q1[5], Framed("１ Question 1"));
  EXPECT_EQ(q1[7], Framed("２ alpha 1"));
  EXPECT_EQ(q1[9], Framed("３ beta 1"));
}

TEST(BankScenario, ShortFileStillGivesFiftyQuestions) {
  GameRun run;
  SetText set;
  set.questions.resize(1); // title, description and one question: 7 records
  run.Forge("s", set);
  run.Catalog({"s.q"});
  run.Pictures();
  std::string script = "run\ntap KP1\nrun\ntap KP1\nrun\ntext q2.txt\n";
  // The script has already answered question 1 with KP1, so 49 more keys make 50. The missing
  // questions have empty answers that no key matches, which leaves 1 right of 50, or 2％.
  script += Answers(std::string(49, '1')) + "text result.txt\n";
  ASSERT_EQ(run.Play(script), 3);
  auto q2 = run.Text("q2.txt");
  EXPECT_EQ(q2[2], Framed("第2問"));
  EXPECT_EQ(q2[3], Framed(""));
  EXPECT_EQ(q2[5], Framed("１"));
  EXPECT_EQ(q2[11], Framed("　答え >"));
  EXPECT_EQ(run.Text("result.txt")[3], Framed("50問中 : 正解 1問 : 正答率 2％"));
}

TEST(BankScenario, FullChoiceFieldShownWholeWithItsTailAsTheNextChoice) {
  GameRun run;
  SetText set;
  const std::string field = std::string(60, 'c') + "abcde"; // what a 65-byte field holds
  set.questions[0].choice1 = field + "VWXYZ";               // 70 bytes
  run.Forge("s", set);
  run.Catalog({"s.q"});
  run.Pictures();
  ASSERT_EQ(run.Play("run\ntap KP1\nrun\ntext q1.txt\n"), 3);
  auto q1 = run.Text("q1.txt");
  std::string shown = "１ " + field; // 68 columns: wraps after 42
  // substr counts bytes, not columns. The full-width digit and the space take 4 bytes but 3
  // columns, so 39 letters fill the 42-column row and the other 26 go to the next.
  EXPECT_EQ(q1[5], Framed(shown.substr(0, 4 + 39)));
  EXPECT_EQ(q1[6], Framed(field.substr(39)));
  EXPECT_EQ(q1[7], Framed(""));
  EXPECT_EQ(q1[8], Framed("２ VWXYZ")) << "the tail of choice 1, nothing more";
  EXPECT_EQ(q1[10], Framed("３ beta 1")) << "choice 2's record";
  EXPECT_EQ(q1[12], Framed("　答え >"));
}

} // namespace
