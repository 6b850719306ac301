// Playing sets through the real program: questions, judgements, summary, verdicts, held keys,
// ESC in each place.
#include "game_run.h"

#include <string>

using namespace game_run;

namespace {

// One set "Sample set", pictures, and the menu up.
class PlayScenario : public ::testing::Test {
protected:
  void SetUp() override {
    run.Forge("sample", set);
    run.Catalog({"sample.q"});
    run.Pictures();
  }
  // With the defaults, 1 is the right answer to all 50 questions, which the key strings in these
  // tests rely on.
  SetText set;
  GameRun run;
};

TEST_F(PlayScenario, QuestionScreenLayout) {
  set.questions[0] = {"Which planet is largest?", "Mars", "Jupiter", "Venus", "2"};
  // SetUp has already written the file with the default questions, so the changed set must be
  // written again before the game starts.
  run.Forge("sample", set);
  ASSERT_EQ(run.Play("run\ntap KP1\nrun\ntext q.txt\nstate q.json\npng q.png\n"), 3);
  auto rows = run.Text("q.txt");
  EXPECT_EQ(rows[1], Framed(""));
  EXPECT_EQ(rows[2], Framed("第1問"));
  EXPECT_EQ(rows[3], Framed("  Which planet is largest?"));
  EXPECT_EQ(rows[4], Framed(""));
  EXPECT_EQ(rows[5], Framed("１ Mars"));
  EXPECT_EQ(rows[6], Framed(""));
  EXPECT_EQ(rows[7], Framed("２ Jupiter"));
  EXPECT_EQ(rows[9], Framed("３ Venus"));
  EXPECT_EQ(rows[11], Framed("　答え >"));
  EXPECT_EQ(rows[12], Framed(""));
  EXPECT_EQ(rows[24].substr(0, 3), "└");
  EXPECT_NE(rows[0].find("Sample set"), std::string::npos) << "title over the frame";

  Json state = run.State("q.json");
  const Json& attr = state["attr"];
  // attr has the row first and counts from 0. Column 2 is the first one inside the frame, which
  // matches the window's left edge of 3, counted from 1.
  EXPECT_EQ(attr[2][2].Int(), 0x81) << "heading green";
  EXPECT_EQ(attr[5][2].Int(), 0xE1) << "choices white";
  EXPECT_EQ(attr[11][2].Int(), 0xA1) << "prompt cyan";
  EXPECT_EQ(attr[0][0].Int(), 0xA1) << "frame cyan";
  EXPECT_EQ(attr[0][2].Int(), 0xC1) << "title yellow";
  // The cursor counts from 1, so y = 12 is rows[11], and x = 12 is attr column 11, where the
  // judgement test finds the echoed digit.
  EXPECT_EQ(state["cursor"]["y"].Int(), 12);
  EXPECT_EQ(state["cursor"]["x"].Int(), 12) << "after the prompt";
  EXPECT_FALSE(state["cursor"]["visible"].b) << "hidden while the answer is awaited";
  EXPECT_EQ(state["window"]["left"].Int(), 3);
  EXPECT_EQ(state["window"]["bottom"].Int(), 23);

  auto image = run.Png("q.png");
  // Opposite corners of the picture, which covers x from 368 to 639 over the full height.
  EXPECT_EQ(GameRun::PaletteIndexAt(image, 368, 0), GameRun::PictureIndex[0]) << "quiz1.gt3";
  EXPECT_EQ(GameRun::PaletteIndexAt(image, 639, 399), GameRun::PictureIndex[0]);
}

TEST_F(PlayScenario, JudgementLandsOnThePromptLine) {
  std::string script = "run\ntap KP1\nrun\n";
  // The judgement stays up for a pause of 500 ms, so the text is taken 100 ms after the key; run
  // would go on to the next question and wipe it.
  script += "tap KP1\nwait 100\ntext right.txt\nrun\n";
  script += "tap KP3\nwait 100\ntext wrong.txt\nstate wrong.json\nrun\ntext next.txt\n";
  ASSERT_EQ(run.Play(script), 3);
  EXPECT_EQ(run.Text("right.txt")[11], Framed("　答え > 1  正解"));
  EXPECT_EQ(run.Text("wrong.txt")[11], Framed("　答え > 3  間違い"));
  Json state = run.State("wrong.json");
  EXPECT_EQ(state["attr"][11][11].Int(), 0xA1) << "echo in the prompt's colour";
  // The echoed digit is in column 11 and two blanks follow, so the judgement starts in column 14.
  EXPECT_EQ(state["attr"][11][14].Int(), 0x41) << "wrong in red";
  EXPECT_EQ(run.Text("next.txt")[2], Framed("第3問"));
}

TEST_F(PlayScenario, ScoreDecidesSummaryPictureAndRemark) {
  struct Case {
    int right;
    const char* summary;
    int picture;
    const char* remark;
    const char* leave;
  };
  // The scores sit on both sides of each limit: 50 right gives picture 4, 40 to 49 give picture 3,
  // and 39 or fewer give picture 2. The percentage is twice the number right, so 39 gives 78.
  // RETURN and ESC take turns, as either must lead back to the menu.
  const Case cases[] = {
      {50, "50問中 : 正解 50問 : 正答率 100％", 4, "あんた、ただ者じゃないよ．．．", "RETURN"},
      {49, "50問中 : 正解 49問 : 正答率 98％", 3, "もう少しだったわね。", "ESC"},
      {40, "50問中 : 正解 40問 : 正答率 80％", 3, "もう少しだったわね。", "RETURN"},
      {39, "50問中 : 正解 39問 : 正答率 78％", 2, "まだまだ、青いわね．．．", "ESC"},
      {37, "50問中 : 正解 37問 : 正答率 74％", 2, "まだまだ、青いわね．．．", "RETURN"},
      {0, "50問中 : 正解 0問 : 正答率 0％", 2, "まだまだ、青いわね．．．", "ESC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    // Wrong answers first, so the last questions decide nothing early.
    std::string keys = std::string(50 - c.right, '2') + std::string(c.right, '1');
    std::string script = "run\ntap KP1\nrun\n" + Answers(keys);
    script += "text result.txt\nstate result.json\npng result.png\n";
    script += "tap KP1\ntap KP2\nrun\ntext still.txt\n"; // keypad keys do nothing here
    script += std::string("tap ") + c.leave + "\nrun\ntext menu.txt\nstate menu.json\n";
    ASSERT_EQ(run.Play(script), 3) << run.Errors();

    auto rows = run.Text("result.txt");
    EXPECT_EQ(rows[1], Framed(""));
    EXPECT_EQ(rows[2], Framed(""));
    EXPECT_EQ(rows[3], Framed(c.summary));
    EXPECT_EQ(rows[4], Framed(""));
    EXPECT_EQ(rows[5], Framed(c.remark));
    EXPECT_EQ(rows[6], Framed(""));
    EXPECT_EQ(rows[7], Framed("Strike [RETURN]"));
    EXPECT_EQ(rows[8], Framed(""));
    Json state = run.State("result.json");
    EXPECT_EQ(state["attr"][3][2].Int(), 0xE1) << "summary white";
    EXPECT_EQ(state["attr"][5][2].Int(), 0xC1) << "remark yellow";
    EXPECT_EQ(state["attr"][7][2].Int(), 0x41) << "prompt red";
    auto image = run.Png("result.png");
    // The table counts pictures from 1 as the file names do, PictureIndex from 0. The point (500,
    // 200) lies well inside the picture.
    EXPECT_EQ(GameRun::PaletteIndexAt(image, 500, 200), GameRun::PictureIndex[c.picture - 1]);
    EXPECT_EQ(run.Text("still.txt"), rows);

    auto menu = run.Text("menu.txt");
    EXPECT_EQ(menu[1], "  PALISANDER 1.10") << "the game goes on after " << c.leave;
    EXPECT_FALSE(run.State("menu.json")["exited"].b);
  }
}

// ESC must end the set without a judgement and without the pause that follows one.
TEST_F(PlayScenario, EscAtTheFirstQuestionGoesStraightBack) {
  std::string script = "run\ntap KP1\nrun\nstate before.json\n";
  // The menu is captured 1 ms after the press with ESC still down, so leaving cannot depend on the
  // release.
  script += "down ESC\nwait 1\ntext menu.txt\nstate menu.json\nup ESC\nrun\npng menu.png\n";
  // The ESC that left the set is consumed: the menu is still up.
  script += "wait 1000\nstate later.json\n";
  ASSERT_EQ(run.Play(script), 3);
  auto menu = run.Text("menu.txt");
  EXPECT_EQ(menu[1], "  PALISANDER 1.10");
  EXPECT_EQ(menu[7], std::string(14, ' ') + "1 Sample set");
  for (const std::string& row : menu) {
    EXPECT_EQ(row.find("正解"), std::string::npos);
    EXPECT_EQ(row.find("間違い"), std::string::npos);
  }
  // A judgement would have cost its 500 ms pause, so a shorter time shows that none was made.
  EXPECT_LT(run.State("menu.json")["time_ms"].n - run.State("before.json")["time_ms"].n, 500);
  EXPECT_FALSE(run.State("later.json")["exited"].b);
  auto image = run.Png("menu.png");
  EXPECT_EQ(GameRun::PaletteIndexAt(image, 500, 200), 1) << "the picture is gone under the fill";
}

// The key that opens a set must be let go before it counts as an answer. Between questions the
// rule is the opposite, as the next test shows.
TEST_F(PlayScenario, KeyThatPicksTheSetDoesNotAnswerQuestionOne) {
  // The keypad 1 that starts the set is held a while.
  ASSERT_EQ(run.Play("run\ndown KP1\nwait 300\ntext held.txt\nup KP1\nrun\ntext q1.txt\n"), 3);
  // After 300 ms of holding, the prompt still has no digit behind it.
  EXPECT_EQ(run.Text("held.txt")[11], Framed("　答え >"));
  EXPECT_EQ(run.Text("q1.txt")[2], Framed("第1問"));
}

TEST_F(PlayScenario, HeldKeypadKeyAnswersTheNextQuestions) {
  struct Case {
    const char* what;
    const char* press;
    const char* waiting;
  };
  // A key that is down when a question begins to wait answers it at once. In the last case keypad
  // 3 is down from 200 to 600 ms and question 2 starts waiting at 500, so it is answered and
  // question 3 comes up. A tap is over before the pause ends and answers one question.
  const Case cases[] = {
      // Answered at 0, 500 and 1000; released at 1200 during the third pause.
      {"held 1200 ms", "down KP1\nwait 1200\nup KP1\nrun\n", "第4問"},
      {"released at once", "tap KP1\nrun\n", "第2問"},
      // Pressed during the pause after question 1 and held into question 2's wait.
      {"pressed in the pause", "tap KP1\nwait 200\ndown KP3\nwait 400\nup KP3\nrun\n", "第3問"},
  };
  for (const Case& c : cases) {
    std::string script = "run\ntap KP1\nrun\n";
    script += c.press;
    script += "text now.txt\n";
    ASSERT_EQ(run.Play(script), 3);
    EXPECT_EQ(run.Text("now.txt")[2], Framed(c.waiting)) << c.what;
  }
}

// The main keyboard's 1, 2 and 3 must not pass for the keypad's. An accepted key would move the
// game to another question, so one comparison at the end covers all the taps.
TEST_F(PlayScenario, OnlyKeypadOneToThreeAndEscActDuringAWait) {
  std::string script = "run\ntap KP1\nrun\ntext before.txt\n";
  for (const char* key : {"1", "2", "3", "RETURN", "KP4", "KP5", "KP0", "SPACE", "A", "0x01"})
    script += std::string("tap ") + key + "\nrun\n";
  script += "text after.txt\n";
  ASSERT_EQ(run.Play(script), 3);
  EXPECT_EQ(run.Text("after.txt"), run.Text("before.txt"));
}

TEST_F(PlayScenario, EverySetStartsAgainFromScoreZeroAndTheFirstPicture) {
  // Ten right, then ESC; then the set once more with one right.
  std::string script = "run\ntap KP1\nrun\n" + Answers(std::string(10, '1')) + "tap ESC\nrun\n";
  // ESC drops the first round with its ten points. The second has one right answer and 49 wrong
  // ones, so a score carried over would show 11 right and 22% instead of 1 and 2%.
  script += "tap KP1\nrun\npng again.png\n" + Answers("1" + std::string(49, '2'));
  script += "text result.txt\n";
  ASSERT_EQ(run.Play(script), 3);
  EXPECT_EQ(GameRun::PaletteIndexAt(run.Png("again.png"), 500, 200), GameRun::PictureIndex[0]);
  EXPECT_EQ(run.Text("result.txt")[3], Framed("50問中 : 正解 1問 : 正答率 2％"));
}

} // namespace
