// Files that are not what the game expects, and what a player then sees: question files that
// are empty, of the wrong kind or too long, catalogs with blank, extra or unusable lines, and a
// picture without a header.
#include "common/question_file.h"
#include "game_run.h"
#include "machine_fixture.h"
#include "quiz/picture.h"
#include "quiz/question_bank.h"
#include "support/machine_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace game_run;

using testing_support::State;

namespace {

std::string Indent(int columns, const std::string& text) {
  return std::string(columns, ' ') + text;
}

int Count(const std::vector<std::string>& rows, char c) {
  int n = 0;
  for (const std::string& row : rows) n += static_cast<int>(std::count(row.begin(), row.end(), c));
  return n;
}

SetText Named(const std::string& title, const std::string& note) {
  SetText set;
  set.title = title;
  set.note = note;
  return set;
}

TEST(BadInput, EmptyQuestionFileListsNothingAndJudgesEveryAnswerWrong) {
  GameRun run;
  run.WriteFile("e.q", "");
  run.Forge("b", Named("Set B", "Second"));
  run.Catalog({"e.q", "b.q"});
  run.Pictures();
  ASSERT_EQ(run.Play("run\ntext menu.txt\ntap KP1\nrun\ntext q1.txt\n" +
                     Answers(std::string(50, '1')) + "text end.txt\n"),
            3)
      << run.Errors();
  auto menu = run.Text("menu.txt");
  EXPECT_EQ(menu[7], Indent(14, "1"));
  EXPECT_EQ(menu[8], "");
  EXPECT_EQ(menu[9], Indent(14, "2 Set B"));
  auto q1 = run.Text("q1.txt");
  EXPECT_EQ(q1[2], Framed("第1問"));
  EXPECT_EQ(q1[3], Framed(""));
  EXPECT_EQ(q1[5], Framed("１"));
  EXPECT_EQ(run.Text("end.txt")[3], Framed("50問中 : 正解 0問 : 正答率 0％"));
}

TEST(BadInput, FileWithoutTerminatorsFillsEveryFieldAndNothingIsShownPastOne) {
  GameRun run;
  // Stored 'A' reads as 'B': one record that never ends, so every field is full.
  run.WriteFile("x.q", std::string(20000, 'A'));
  run.Forge("b", Named("Set B", "Second"));
  run.Catalog({"x.q", "b.q"});
  run.Pictures();
  ASSERT_EQ(run.Play("run\ntext menu.txt\ntap KP1\nrun\ntext q1.txt\ntap KP1\nwait 100\n"
                     "text judged.txt\n"),
            3)
      << run.Errors();
  // The title (65 bytes) wraps after column 80; the description (52) stands from column 19 of
  // the next row. Nothing of the set after it runs into either.
  auto menu = run.Text("menu.txt");
  EXPECT_EQ(menu[7], Indent(14, "1 " + std::string(64, 'B')));
  EXPECT_EQ(menu[8], "B" + Indent(17, std::string(52, 'B')));
  EXPECT_EQ(menu[9], Indent(14, "2 Set B"));
  // The title over the frame, the question (130 bytes) and three choices (65 each): the answer
  // field is never shown.
  EXPECT_EQ(Count(run.Text("q1.txt"), 'B'), 65 + 130 + 3 * 65);
  // Its answer field "BBB" reads as no number: the answer is wrong.
  auto judged = run.Text("judged.txt");
  EXPECT_TRUE(std::any_of(judged.begin(), judged.end(), [](const std::string& row) {
    return row.find("1  間違い") != std::string::npos;
  }));
}

TEST(BadInput, CatalogLinesThatNameNoSet) {
  struct Case {
    const char* what;
    std::string cfg;
    int status;                  // 3: the menu is up; 1: the game ended at start-up
    std::string named_in_errors; // what the host's message names, if anything
  };
  const Case cases[] = {
      {"a blank line is an entry whose file cannot be opened", "a.q\r\n\r\nb.q\r\n", 1,
       "quiz: line 2 of quiz.cfg is empty: it names no question file\n"},
      {"a blank line after a long one is counted as the game reads lines",
       "a.q\r\n./././" + std::string(56, 'x') + ".q" + std::string(36, 'y') + "\r\n\r\n", 1,
       "quiz: line 3 of quiz.cfg is empty: it names no question file\n"},
      {"a directory is not a question file", "a.q\r\nsub\r\n", 1, "sub"},
      {"lines after the fifth are not read, not even opened",
       "a.q\r\nb.q\r\na.q\r\nb.q\r\na.q\r\ngone.q\r\n\r\n", 3, ""},
  };
  for (const Case& c : cases) {
    GameRun run;
    run.Forge("a", Named("Set A", "First"));
    run.Forge("b", Named("Set B", "Second"));
    run.Forge(std::string(56, 'x'), Named("Set X", "Long name")); // the first 64 of a long line
    std::filesystem::create_directory(run.PathOf("sub"));
    run.WriteFile("quiz.cfg", c.cfg);
    ASSERT_EQ(run.Play("run\ntext menu.txt\nstate state.json\n"), c.status) << c.what;
    Json state = run.State("state.json");
    if (c.status == 1) {
      EXPECT_TRUE(state["exited"].b) << c.what;
      EXPECT_FALSE(state["keyboard_hooked"].b) << c.what;
      for (int row = 0; row < 24; ++row) EXPECT_EQ(state["text"][row].s, "") << c.what;
      EXPECT_NE(run.Errors().find(c.named_in_errors), std::string::npos) << run.Errors();
    } else {
      auto menu = run.Text("menu.txt");
      for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menu[7 + 2 * i],
                  Indent(14, std::to_string(i + 1) + (i % 2 ? " Set B" : " Set A")))
            << c.what;
      EXPECT_EQ(menu[17], "") << c.what;
    }
  }
}

class BadFile : public MachineTest {
protected:
  static void Write(const char* name, const std::string& bytes) {
    std::FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ScratchDir dir;
};

TEST_F(BadFile, PictureWithoutAHeaderIsDataFromItsFirstByte) {
  std::string data;
  for (int i = 0; i < 3000; ++i) data += static_cast<char>(0x80 + (i * 37) % 127);
  Write("raw.gt3", data);
  LoadPicture("raw.gt3");
  EXPECT_EQ(std::memcmp(PictureBuffer, data.data(), data.size()), 0);
  EXPECT_EQ(PictureBuffer[data.size()], 0xFF) << "then the missing bytes";
  for (auto& plane : State(m)->graphics.planes[0])
    for (auto& b : plane) b = 0;
  LoadPictureAt(0, 0, "raw.gt3"); // its size reads as 0 x 0
  int touched = 0;
  for (auto& plane : State(m)->graphics.planes[0])
    for (auto b : plane) touched += b != 0;
  EXPECT_EQ(touched, 0);
}

// The same bytes with and without a tail behind the 252nd record give the same bank.
TEST_F(BadFile, BytesAfterTheLastRecordChangeNothing) {
  std::string file;
  for (int r = 0; r < RecordCount; ++r) {
    int q = (r - 2) / 5, slot = (r - 2) % 5;
    std::string plain = r == 0      ? "title"
                        : r == 1    ? "note"
                        : slot == 0 ? "Question " + std::to_string(q)
                        : slot < 4  ? "choice"
                                    : std::to_string(q % 3 + 1);
    for (char c : plain) file += static_cast<char>(ScrambleByte(static_cast<std::uint8_t>(c)));
    file += static_cast<char>(Terminator);
  }
  std::string tail;
  for (int i = 0; i < 100000; ++i) tail += static_cast<char>((i * 7919) % 251);
  Write("plain.q", file);
  Write("tail.q", file + tail);
  ASSERT_EQ(LoadQuestions("plain.q"), 1);
  static QuestionRecord plain[50];
  std::memcpy(plain, Questions, sizeof plain);
  std::memset(Questions, 0x55, sizeof Questions);
  ASSERT_EQ(LoadQuestions("tail.q"), 1);
  EXPECT_EQ(QuestionCount, 50);
  EXPECT_STREQ(Questions[49].Answer, "2");
  // Bytes behind each field's end keep what was there: compare the strings.
  for (int k = 0; k < 50; ++k) {
    EXPECT_STREQ(Questions[k].Text, plain[k].Text);
    EXPECT_STREQ(Questions[k].Choice3, plain[k].Choice3);
  }
}

} // namespace
