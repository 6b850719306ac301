// The title menu, the catalog and the ways out, through the real program.
#include "game_run.h"
#include "quiz/graphics.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace game_run;

namespace {

const std::string Notice = "(C) The Palisander developers";

// Leaves the default questions and answers of SetText in place, so tests that look only at the
// menu need not fill them in.
SetText Named(const std::string& title, const std::string& note) {
  SetText set;
  set.title = title;
  set.note = note;
  return set;
}

// The rows the title screen shows for these sets (titles and notes as shown).
std::vector<std::string> TitleScreen(const std::vector<std::pair<std::string, std::string>>& sets) {
  // Rows count from 0 here, and those not set below are expected blank.
  std::vector<std::string> rows(25);
  rows[1] = "  PALISANDER 1.10";
  rows[5] = std::string(14, ' ') + "タイトル／出題";
  // A set takes two rows: the fifth (i = 4) has its title on row 15 and its note on row 16. Seven
  // sets fit, the last on rows 19 and 20; an eighth would have its title overwritten by the notice
  // on row 21.
  for (std::size_t i = 0; i < sets.size(); ++i) {
    rows[7 + 2 * i] = std::string(14, ' ') + std::to_string(i + 1) + " " + sets[i].first;
    rows[8 + 2 * i] = std::string(18, ' ') + sets[i].second;
  }
  rows[21] = std::string(24, ' ') + Notice;
  return rows;
}

// What must hold once the player has quit with ESC: the screen, the keyboard and the function-key
// line are handed back to the system. Row 24 is checked apart, as the labels return there while
// the other 24 rows are blank.
void ExpectQuitState(const Json& state) {
  EXPECT_TRUE(state["exited"].b);
  // A wanted quit ends with 1, just as a missing question file does, so the status alone does not
  // tell them apart.
  EXPECT_EQ(state["status"].Int(), 1);
  EXPECT_TRUE(state["fkey_line"].b) << "function-key line shown again";
  EXPECT_FALSE(state["keyboard_hooked"].b) << "the system's handler back";
  EXPECT_FALSE(state["graphics_on"].b);
  for (int row = 0; row < 24; ++row) EXPECT_EQ(state["text"][row].s, "") << "row " << row + 1;
  EXPECT_NE(state["text"][24].s, "") << "the function-key labels";
}

TEST(MenuScenario, TitleScreenWithFiveSets) {
  GameRun run;
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> shown;
  for (char c = 'a'; c <= 'e'; ++c) {
    std::string title = std::string("Set ") + c, note = std::string("About ") + c + " things";
    run.Forge(std::string(1, c), Named(title, note));
    names.push_back(std::string(1, c) + ".q");
    shown.push_back({title, note});
  }
  shown[1].first = "日本の歴史"; // Shift-JIS text as stored
  // Forged again under the same name to replace the plain set from the loop; names already lists
  // b.q and needs no change.
  run.Forge("b", Named(shown[1].first, shown[1].second));
  run.Catalog(names);
  run.Pictures();
  // Play gives 3 when the script runs out with the game still going; the tests here whose game has
  // ended get 1.
  ASSERT_EQ(run.Play("run\ntext menu.txt\nstate menu.json\npng menu.png\n"), 3);
  EXPECT_EQ(run.Text("menu.txt"), TitleScreen(shown));

  Json state = run.State("menu.json");
  // attr is indexed by row and then column, both from 0, so the places follow from TitleScreen:
  // the fifth note is on row 8 + 2 * 4 = 16, indented by 18.
  EXPECT_EQ(state["attr"][1][2].Int(), 0xE1) << "banner white";
  EXPECT_EQ(state["attr"][5][14].Int(), 0xE1) << "header white";
  EXPECT_EQ(state["attr"][7][14].Int(), 0xC1) << "titles yellow";
  EXPECT_EQ(state["attr"][16][18].Int(), 0xE1) << "notes white";
  EXPECT_EQ(state["attr"][21][24].Int(), 0xA1) << "notice cyan";
  EXPECT_FALSE(state["fkey_line"].b);
  EXPECT_TRUE(state["keyboard_hooked"].b);
  EXPECT_TRUE(state["graphics_on"].b);
  EXPECT_FALSE(state["cursor"]["visible"].b);
  EXPECT_EQ(state["grcg"].s, "off");
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(state["palette"][i][c].Int(), PaletteTable[i][c]);
  auto image = run.Png("menu.png");
  // Nine points including the four corners of the 640 x 400 screen. The menu's text misses them: y
  // = 200 falls in text row 12, whose note takes columns 18 to 31, while the points lie in columns
  // 0, 50 and 79.
  for (int y : {0, 200, 399})
    for (int x : {0, 400, 639})
      EXPECT_EQ(GameRun::PaletteIndexAt(image, x, y), 1) << "dark blue at " << x << "," << y;
}

// With three sets listed, keypad 4 and up name no set, and the digits of the main keyboard do not
// count as keypad digits. All keys are tapped in one run and the menu is compared before and
// after.
TEST(MenuScenario, OnlyListedKeypadKeysAndEscAct) {
  GameRun run;
  run.Forge("a", Named("Set A", "First"));
  run.Forge("b", Named("Set B", "Second"));
  run.Forge("c", Named("Set C", "Third"));
  run.Catalog({"a.q", "b.q", "c.q"});
  run.Pictures();
  std::string script = "run\ntext before.txt\n";
  for (const char* key : {"KP4", "KP5", "KP6", "KP7", "KP8", "KP9", "KP0", "1", "2", "3", "4",
                          "RETURN", "SHIFT", "SPACE", "0x01"})
    script += std::string("tap ") + key + "\nrun\n";
  // The closing keypad 3 shows that the game was still listening, so an unchanged screen cannot
  // come from a game that hangs.
  script += "text after.txt\nstate after.json\ntap KP3\nrun\ntext set.txt\n";
  ASSERT_EQ(run.Play(script), 3);
  EXPECT_EQ(run.Text("after.txt"), run.Text("before.txt"));
  EXPECT_FALSE(run.State("after.json")["exited"].b);
  EXPECT_NE(run.Text("set.txt")[0].find("Set C"), std::string::npos) << "keypad 3: the third set";
}

// With no set listed, keypad 1 is already out of range. Neither sets nor pictures are written, so
// the menu has to come up without them.
TEST(MenuScenario, EmptyCatalogListsNothingAndOnlyEscActs) {
  GameRun run;
  run.Catalog({});
  std::string script = "run\n";
  for (const char* key : {"KP1", "KP2", "KP3", "KP4", "KP5", "RETURN", "SHIFT"})
    script += std::string("tap ") + key + "\nrun\n";
  script += "text menu.txt\ntap ESC\nrun\nstate end.json\n";
  EXPECT_EQ(run.Play(script), 1);
  EXPECT_EQ(run.Text("menu.txt"), TitleScreen({}));
  ExpectQuitState(run.State("end.json"));
}

TEST(MenuScenario, EscOnTheMenuQuits) {
  GameRun run;
  run.Forge("a", Named("Set A", "First"));
  run.Catalog({"a.q"});
  run.Pictures();
  // The first ESC leaves the opened set for the menu, and the second one quits.
  EXPECT_EQ(run.Play("run\ntap KP1\nrun\ntap ESC\nrun\ntap ESC\nrun\nstate end.json\n"), 1);
  ExpectQuitState(run.State("end.json"));
  EXPECT_EQ(run.Errors(), "") << "a normal quit says nothing";
}

TEST(MenuScenario, EndToEndThreeSetsOnePlayedThroughThenQuit) {
  GameRun run;
  SetText second = Named("Set B", "Second");
  // The right answers run 1, 2, 3, 1, 2, 3 and so on, so a game that took the answers from another
  // set would not reach the expected score.
  for (int k = 0; k < 50; ++k) second.questions[k].answer = std::to_string(1 + k % 3);
  run.Forge("a", Named("Set A", "First"));
  run.Forge("b", second);
  run.Forge("c", Named("Set C", "Third"));
  run.Catalog({"a.q", "b.q", "c.q"});
  run.Pictures();
  std::string keys;
  // The first 45 keys follow the answers. The last five are all 1, which is right for k = 45 and k
  // = 48, where k % 3 is 0. That makes 47 right out of 50, or 94%.
  for (int k = 0; k < 50; ++k) keys += k < 45 ? char('1' + k % 3) : '1'; // 45 + 2 right
  std::string script = "run\ntext menu.txt\ntap KP2\nrun\ntext q1.txt\n" + Answers(keys);
  script += "text result.txt\ntap RETURN\nrun\ntext again.txt\ntap ESC\nrun\nstate end.json\n";
  EXPECT_EQ(run.Play(script), 1) << run.Errors();
  auto menu = run.Text("menu.txt");
  EXPECT_EQ(menu, TitleScreen({{"Set A", "First"}, {"Set B", "Second"}, {"Set C", "Third"}}));
  EXPECT_NE(run.Text("q1.txt")[0].find("Set B"), std::string::npos);
  auto result = run.Text("result.txt");
  EXPECT_EQ(result[3], Framed("50問中 : 正解 47問 : 正答率 94％"));
  EXPECT_EQ(result[5], Framed("もう少しだったわね。"));
  // Leaving the result must redraw the menu in full, with nothing of the question or result screen
  // left over.
  EXPECT_EQ(run.Text("again.txt"), menu);
  ExpectQuitState(run.State("end.json"));
}

TEST(CatalogScenario, LineEndsAndRepeatsAndEndOfFileByte) {
  struct Case {
    const char* what;
    std::string cfg;
    std::vector<std::pair<std::string, std::string>> listed;
  };
  const std::pair<std::string, std::string> a = {"Set A", "First"}, b = {"Set B", "Second"};
  // In the last catalog the names read are b.q and a; what follows the 0x1A is not listed. The
  // escape \x1a ends at the dot, but a hexadecimal digit placed right after it would become part
  // of it.
  const Case cases[] = {
      {"CR LF", "a.q\r\nb.q\r\n", {a, b}},
      {"LF", "a.q\nb.q\n", {a, b}},
      {"no line end on the last line", "a.q\nb.q", {a, b}},
      {"a file named twice", "a.q\nb.q\na.q\n", {a, b, a}},
      {"0x1A ends the catalog, a name cut by it taken as far as it goes",
       "b.q\na\x1a.q\nb.q\n",
       {b, a}},
  };
  for (const Case& c : cases) {
    GameRun run;
    run.Forge("a", Named(a.first, a.second));
    run.Forge("b", Named(b.first, b.second));
    run.Forge("a_copy", Named(a.first, a.second)); // "a", the name cut by the 0x1A
    // Forge adds .q to the name it is given, so the file called plain "a" can be had only by
    // renaming.
    std::rename(run.PathOf("a_copy.q").c_str(), run.PathOf("a").c_str());
    // Written raw, because the exact line ends are what is being tested.
    run.WriteFile("quiz.cfg", c.cfg);
    ASSERT_EQ(run.Play("run\ntext menu.txt\n"), 3) << c.what << ": " << run.Errors();
    EXPECT_EQ(run.Text("menu.txt"), TitleScreen(c.listed)) << c.what;
  }
}

TEST(CatalogScenario, FieldsShownWholeAndNeverPastTheirSize) {
  // The longest title fills its row exactly: 14 blanks, the number, one blank and 64 characters
  // make 80 columns. The note of 51 bytes leaves one byte of its 52 for the end mark.
  const std::string title64(64, 'T'), note51(51, 'n');
  // The digits start right after the 52nd byte, so one of them on the menu would show that the
  // note was read past its field.
  const std::string note60 = std::string(52, 'd') + "12345678";
  GameRun run;
  run.Forge("a", Named(title64, note51));
  run.Forge("b", Named("Set B", note60)); // 52 bytes of it fit, with no room for an end
  run.Forge("c", Named("Set C", "Third"));
  run.Catalog({"a.q", "b.q", "c.q"});
  run.Pictures();
  // Set b is opened as well, since its overlong note comes before the questions in the file and
  // could shift them.
  ASSERT_EQ(run.Play("run\ntext menu.txt\ntap KP2\nrun\ntext q1.txt\n"), 3);
  EXPECT_EQ(run.Text("menu.txt"),
            TitleScreen({{title64, note51}, {"Set B", note60.substr(0, 52)}, {"Set C", "Third"}}));
  // The bank passes over the description with room for 64 bytes: its questions stay in step.
  EXPECT_EQ(run.Text("q1.txt")[3], Framed("  Question 1"));
  EXPECT_EQ(run.Text("q1.txt")[5], Framed("１ alpha 1"));
}

TEST(CatalogScenario, OverlongLineKeepsItsStartAndDropsTheRest) {
  // 4 + 58 + 2 characters make 64, the longest name the catalog reader keeps.
  const std::string name64 = "long" + std::string(58, 'x') + ".q";
  ASSERT_EQ(name64.size(), 64u);
  GameRun run;
  run.Forge("long", Named("Long name", "Found by its first 64"));
  std::rename(run.PathOf("long.q").c_str(), run.PathOf(name64).c_str());
  run.Forge("b", Named("Set B", "Second"));
  // The first line has 70 characters. The last six must vanish: neither joined to the name, which
  // would then not be found, nor taken as a line of their own ahead of b.q.
  run.WriteFile("quiz.cfg", name64 + "tail.q\r\nb.q\r\n");
  ASSERT_EQ(run.Play("run\ntext menu.txt\n"), 3) << run.Errors();
  EXPECT_EQ(run.Text("menu.txt"),
            TitleScreen({{"Long name", "Found by its first 64"}, {"Set B", "Second"}}));
}

TEST(CatalogScenario, MissingThirdQuestionFileEndsAtStartUp) {
  GameRun run;
  run.Forge("a", Named("Set A", "First"));
  run.Forge("b", Named("Set B", "Second"));
  // The good a.q after the missing file must not save the run: one missing name ends the game
  // before a key is asked for.
  run.Catalog({"a.q", "b.q", "gone.q", "a.q"});
  EXPECT_EQ(run.Play("run\nstate end.json\n"), 1);
  Json state = run.State("end.json");
  EXPECT_TRUE(state["exited"].b);
  EXPECT_EQ(state["status"].Int(), 1);
  EXPECT_FALSE(state["keyboard_hooked"].b);
  EXPECT_TRUE(state["fkey_line"].b);
  for (int row = 0; row < 24; ++row) EXPECT_EQ(state["text"][row].s, "") << "row " << row + 1;
  EXPECT_NE(run.Errors().find("gone.q"), std::string::npos) << run.Errors();
}

// The silence is that of the machine's screen, whose rows stay blank; run.Errors() does name
// quiz.cfg.
TEST(CatalogScenario, MissingCatalogEndsWithoutAWord) {
  GameRun run;
  EXPECT_EQ(run.Play("run\nstate end.json\ntext end.txt\n"), 1);
  Json state = run.State("end.json");
  EXPECT_TRUE(state["exited"].b);
  EXPECT_TRUE(state["fkey_line"].b) << "the screen as DOS left it";
  for (int row = 0; row < 24; ++row) EXPECT_EQ(state["text"][row].s, "") << "row " << row + 1;
  EXPECT_NE(run.Errors().find("quiz.cfg"), std::string::npos) << run.Errors();
}

} // namespace
