// SHIFT during a question: the boss screen and the way back.
#include "game_run.h"

#include <string>

using namespace game_run;

namespace {

const std::string StatusLine =
    "コマンド            |<A:>|                 |                   |        |Cap";

// Gives each test a fresh directory with one set, whose question 1 has the answer 2. KP2 is
// therefore judged right wherever it reaches the question.
class BossScenario : public ::testing::Test {
protected:
  void SetUp() override {
    set.questions[0] = {"Which planet is largest?", "Mars", "Jupiter", "Venus", "2"};
    run.Forge("s", set);
    run.Catalog({"s.q"});
    run.Pictures();
  }
  // Checks all 25 rows. Those without a text of their own must be empty, so anything left over
  // from the play screen fails here.
  static void ExpectBossScreen(const std::vector<std::string>& rows) {
    for (int row = 0; row < 25; ++row) {
      const char* expected = row == 0    ? ".seek"
                             : row == 1  ? "ただいま、データの検索中．．．"
                             : row == 23 ? StatusLine.c_str()
                                         : "";
      EXPECT_EQ(rows[row], expected) << "row " << row + 1;
    }
  }
  SetText set;
  GameRun run;
};

// One script dumps five moments: the question, the boss screen, the same screen after other keys,
// the question again and the verdict. Later dumps are compared with earlier ones, so the order of
// the script lines matters.
TEST_F(BossScenario, TapOpensTapClosesAndTheWaitGoesOn) {
  std::string script = "run\ntap KP1\nrun\ntext play.txt\nstate play.json\n";
  script += "tap SHIFT\nrun\ntext boss.txt\nstate boss.json\npng boss.png\n";
  // KP2 would be the right answer. Tapped here, it must neither answer the hidden question nor be
  // kept for later.
  script += "tap KP2\nrun\ntap ESC\nrun\ntap RETURN\nrun\ntext still.txt\nstate still.json\n";
  script += "tap SHIFT\nrun\ntext back.txt\nstate back.json\npng back.png\n";
  script += "tap KP2\nwait 100\ntext answer.txt\nstate answer.json\n";
  ASSERT_EQ(run.Play(script), 3);

  ExpectBossScreen(run.Text("boss.txt"));
  Json boss = run.State("boss.json");
  EXPECT_FALSE(boss["graphics_on"].b);
  for (int column = 0; column < 80; ++column)
    EXPECT_EQ(boss["attr"][23][column].Int(), 0xC5) << "yellow reverse bar, column " << column + 1;
  EXPECT_EQ(boss["attr"][0][0].Int(), 0xE1) << "the system console's attribute";
  EXPECT_TRUE(boss["cursor"]["visible"].b);
  // The cursor counts from 1. The message on row 2 has 15 full-width characters, which take 30
  // columns, so the cursor stands right behind it at 31.
  EXPECT_EQ(boss["cursor"]["x"].Int(), 31);
  EXPECT_EQ(boss["cursor"]["y"].Int(), 2);
  auto image = run.Png("boss.png");
  EXPECT_EQ(GameRun::PaletteIndexAt(image, 500, 200), 0) << "graphics off";

  EXPECT_EQ(run.Text("still.txt"), run.Text("boss.txt")) << "keypad, ESC, RETURN do nothing";
  EXPECT_FALSE(run.State("still.json")["exited"].b);

  EXPECT_EQ(run.Text("back.txt"), run.Text("play.txt"));
  Json play = run.State("play.json"), back = run.State("back.json");
  EXPECT_EQ(back["cursor"]["x"].Int(), play["cursor"]["x"].Int());
  EXPECT_EQ(back["cursor"]["y"].Int(), play["cursor"]["y"].Int());
  EXPECT_FALSE(back["cursor"]["visible"].b);
  EXPECT_TRUE(back["graphics_on"].b);
  EXPECT_EQ(back["attr"], play["attr"]);
  EXPECT_EQ(GameRun::PaletteIndexAt(run.Png("back.png"), 500, 200), GameRun::PictureIndex[0]);

  EXPECT_EQ(run.Text("answer.txt")[11], Framed("　答え > 2  正解"));
  // Columns count from 0 here: the frame takes 0 and 1, the prompt with its blanks 2 to 10, so the
  // typed digit is in cell 11.
  EXPECT_EQ(run.State("answer.json")["attr"][11][11].Int(), 0xE1) << "the echo now in white";
}

TEST_F(BossScenario, HeldShiftSwitchesBetweenTheScreens) {
  // Each round: 100 ms putting the boss screen up, its test of Key, 100 ms going back.
  struct Case {
    int release_ms;
    bool boss_stays;
  };
  // Each release falls in the middle of a 100 ms phase. At 50 the test at 100 finds the key up and
  // the boss screen stays. At 150 that test still sees it down and goes back, done at 200 with the
  // key up. At 250 and 350 the same happens one round of 200 ms later.
  for (Case c : {Case{50, true}, Case{150, false}, Case{250, true}, Case{350, false}}) {
    std::string script = "run\ntap KP1\nrun\ntext play.txt\n";
    script += "down SHIFT\nwait " + std::to_string(c.release_ms) + "\nup SHIFT\nrun\n";
    script += "text end.txt\nstate end.json\n";
    ASSERT_EQ(run.Play(script), 3);
    SCOPED_TRACE(c.release_ms);
    if (c.boss_stays) {
      ExpectBossScreen(run.Text("end.txt"));
    } else {
      EXPECT_EQ(run.Text("end.txt"), run.Text("play.txt"));
      EXPECT_TRUE(run.State("end.json")["graphics_on"].b);
    }
  }
}

} // namespace
