// The demo question sets as the build leaves them: the UTF-8 sources the author edits, the
// Shift-JIS sources made from them, and the question files of the play directory, read both
// byte by byte and by the game itself.
#include "common/game_facts.h"
#include "common/question_file.h"
#include "pc98/conio.h"
#include "pc98/text_cells.h"
#include "quiz/catalog.h"
#include "quiz/machine_fixture.h"
#include "quiz/play.h"
#include "quiz/question_bank.h"
#include "text/sjis.h"
#include "text/utf8.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const SetNames[] = {"nature", "science"};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines cut at `end`; `whole` is false when the text does not end with it.
std::vector<std::string> SplitLines(const std::string& text, const std::string& end, bool& whole) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find(end, at)) != std::string::npos; at = next + end.size())
    lines.push_back(text.substr(at, next - at));
  whole = at == text.size();
  if (!whole) lines.push_back(text.substr(at));
  return lines;
}

struct Field {
  const char* what;
  std::size_t limit; // content bytes the game reads whole
};

// Record i (0-based) of a set and the field the game reads it into.
Field FieldOf(int i) {
  if (i == 0) return {"title", 64};
  if (i == 1) return {"description", 51}; // the title menu's field
  static const Field question[] = {
      {"question", 129}, {"choice 1", 64}, {"choice 2", 64}, {"choice 3", 64}, {"answer", 2}};
  return question[(i - 2) % 5];
}

// Columns from the title's place on the top edge of the play frame to the window's right edge.
constexpr std::size_t TitleColumns = 42;
// Longest source line that setforge keeps as one record.
constexpr std::size_t SourceLineLimit = 126;

// Every character one the PC-98 shows: printable ASCII, or a valid double-byte character in a
// JIS row its character ROM holds (row 2 only to cell 14, rows 8 and 84 and the gaps empty).
// Returns the byte offset of the first one that is not, or npos.
std::size_t FirstUnshown(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<std::uint8_t>(text[i]);
    if (b >= 0x20 && b < 0x7F) continue;
    if (!text::IsSjisLead(b) || i + 1 == text.size()) return i;
    std::uint16_t jis = text::SjisToJis(b, static_cast<std::uint8_t>(text[i + 1]));
    int row = (jis >> 8) - 0x20, cell = (jis & 0xFF) - 0x20;
    bool shown = jis != 0 && (row == 1 || (row == 2 && cell <= 14) || (row >= 3 && row <= 7) ||
                              (row >= 16 && row <= 83));
    if (!shown) return i;
    ++i;
  }
  return std::string::npos;
}

// The checks every form of a set must pass: 252 records, each within its field, answers 1 to
// 3, three different choices, fifty different questions.
void ExpectPlayableRecords(const std::vector<std::string>& records, const std::string& where) {
  ASSERT_EQ(records.size(), static_cast<std::size_t>(RecordCount)) << where;
  EXPECT_LE(records[0].size(), TitleColumns) << where << ": the title runs past the frame";
  std::set<std::string> questions;
  for (int i = 0; i < RecordCount; ++i) {
    const std::string& r = records[i];
    Field f = FieldOf(i);
    EXPECT_FALSE(r.empty()) << where << " record " << i + 1 << " (" << f.what << ") is empty";
    EXPECT_LE(r.size(), f.limit) << where << " record " << i + 1 << " (" << f.what
                                 << "): " << text::SjisToUtf8(r);
    std::size_t bad = FirstUnshown(r);
    EXPECT_EQ(bad, std::string::npos)
        << where << " record " << i + 1 << ": byte " << bad << " is no character the PC-98 shows";
  }
  for (int k = 0; k < QuestionsPerSet; ++k) {
    const std::string* q = &records[2 + 5 * k];
    EXPECT_TRUE(q[4] == "1" || q[4] == "2" || q[4] == "3")
        << where << " question " << k + 1 << " answer '" << q[4] << "'";
    EXPECT_TRUE(q[1] != q[2] && q[1] != q[3] && q[2] != q[3])
        << where << " question " << k + 1 << " repeats a choice";
    EXPECT_TRUE(questions.insert(q[0]).second) << where << " question " << k + 1 << " twice";
  }
}

std::string Utf8Source(const char* name) {
  return std::string(DEMO_SET_SOURCES) + "/" + name + ".utf8.txt";
}
std::string ShiftJisSource(const char* name) {
  return std::string(DEMO_SET_WORK_DIR) + "/" + name + ".txt";
}
std::string QuestionFile(const char* name) {
  return std::string(DEMO_PLAY_DIR) + "/" + name + ".q";
}

std::vector<std::string> ShiftJisRecords(const char* name) {
  bool whole = false;
  return SplitLines(ReadBytes(ShiftJisSource(name)), "\r\n", whole);
}

class DemoSetTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoSetTest, Utf8SourceHoldsOneRecordALine) {
  std::string text = ReadBytes(Utf8Source(GetParam()));
  ASSERT_FALSE(text.empty()) << Utf8Source(GetParam());
  EXPECT_NE(text.compare(0, 3, "\xEF\xBB\xBF"), 0) << "no byte-order mark";
  EXPECT_EQ(text.find('\r'), std::string::npos) << "LF line ends";
  bool whole = false;
  std::vector<std::string> lines = SplitLines(text, "\n", whole);
  EXPECT_TRUE(whole) << "the last line ends with LF";
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(RecordCount));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // A blank at either end is invisible in an editor but takes a byte and a column.
    EXPECT_TRUE(!l.empty() && l.front() != ' ' && l.back() != ' ' &&
                l.compare(0, 3, "\xE3\x80\x80") != 0)
        << "line " << i + 1 << ": '" << l << "'";
  }
}

TEST_P(DemoSetTest, ShiftJisSourceKeepsEveryRecordInItsField) {
  std::string text = ReadBytes(ShiftJisSource(GetParam()));
  bool whole = false;
  std::vector<std::string> lines = SplitLines(text, "\r\n", whole);
  EXPECT_TRUE(whole) << "every line ends with CR LF";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find('\n'), std::string::npos) << "line " << i + 1 << ": a bare LF";
    EXPECT_LE(lines[i].size(), SourceLineLimit) << "line " << i + 1 << " would be split";
  }
  ExpectPlayableRecords(lines, ShiftJisSource(GetParam()));
}

using DemoQuestionFileTest = DemoSetTest;

TEST_P(DemoQuestionFileTest, HoldsExactlyTheSourceRecords) {
  std::string bytes = ReadBytes(QuestionFile(GetParam()));
  ASSERT_FALSE(bytes.empty()) << QuestionFile(GetParam());
  // The game reads in text mode: a stored CR would vanish and a stored ^Z end the file.
  EXPECT_EQ(bytes.find('\x0D'), std::string::npos);
  EXPECT_EQ(bytes.find('\x1A'), std::string::npos);
  std::vector<std::string> records(1);
  for (char c : bytes) {
    std::uint8_t plain = UnscrambleByte(static_cast<std::uint8_t>(c));
    if (plain == 0)
      records.emplace_back();
    else
      records.back() += static_cast<char>(plain);
  }
  EXPECT_TRUE(records.back().empty()) << "the file ends with a terminator";
  records.pop_back();
  ExpectPlayableRecords(records, QuestionFile(GetParam()));
  EXPECT_EQ(records, ShiftJisRecords(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Sets, DemoSetTest, ::testing::ValuesIn(SetNames));
INSTANTIATE_TEST_SUITE_P(Sets, DemoQuestionFileTest, ::testing::ValuesIn(SetNames));

// The play directory read by the game's own loaders, on a machine of the test's own.
class DemoPlayTest : public MachineTest {
protected:
  void SetUp() override {
    MachineTest::SetUp();
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_dir_ = cwd;
    ASSERT_EQ(chdir(DEMO_PLAY_DIR), 0) << DEMO_PLAY_DIR;
  }
  void TearDown() override {
    if (!old_dir_.empty()) {
      EXPECT_EQ(chdir(old_dir_.c_str()), 0);
    }
    MachineTest::TearDown();
  }

  // One row of the question window (1-based), as UTF-8.
  std::string WindowRow(int row) {
    return Row(QuizWindow.top + row - 1).substr(QuizWindow.left - 1);
  }

private:
  std::string old_dir_;
};

TEST_F(DemoPlayTest, CatalogListsBothSetsWithTheirTitles) {
  LoadCatalog();
  ASSERT_EQ(SetCount, 2);
  for (int i = 0; i < SetCount; ++i) {
    std::vector<std::string> records = ShiftJisRecords(SetNames[i]);
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(std::string(SetFiles[i]), std::string(SetNames[i]) + ".q");
    EXPECT_EQ(std::string(SetTitles[i], strnlen(SetTitles[i], SetTitleSize)), records[0]);
    EXPECT_EQ(std::string(SetNotes[i], strnlen(SetNotes[i], SetNoteSize)), records[1]);
  }
}

// Every question as the game asks it: all its fields read whole and right, and the screen up
// to the judgement fits the window, so the heading is never scrolled away.
TEST_F(DemoPlayTest, EveryQuestionReadsWholeAndFitsTheWindow) {
  for (const char* name : SetNames) {
    SCOPED_TRACE(name);
    std::vector<std::string> records = ShiftJisRecords(name);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(RecordCount));
    ASSERT_EQ(LoadQuestions((std::string(name) + ".q").c_str()), 1);
    ASSERT_EQ(QuestionCount, QuestionsPerSet);
    SetWindow(QuizWindow.left, QuizWindow.top, QuizWindow.right, QuizWindow.bottom);
    for (int k = 0; k < QuestionsPerSet; ++k) {
      const QuestionRecord& q = Questions[k];
      const std::string* r = &records[2 + 5 * k];
      EXPECT_EQ(std::string(q.Text, strnlen(q.Text, TextSize)), r[0]);
      EXPECT_EQ(std::string(q.Choice1, strnlen(q.Choice1, ChoiceSize)), r[1]);
      EXPECT_EQ(std::string(q.Choice2, strnlen(q.Choice2, ChoiceSize)), r[2]);
      EXPECT_EQ(std::string(q.Choice3, strnlen(q.Choice3, ChoiceSize)), r[3]);
      long answer = std::strtol(q.Answer, nullptr, 10);
      EXPECT_TRUE(answer >= 1 && answer <= 3) << "question " << k + 1;

      AskQuestion(static_cast<std::int16_t>(k));
      ConPuts("3  ");
      ConPrintf("\x8a\xd4\x88\xe1\x82\xa2\n\r"); // the longer judgement, as PlaySet writes it
      std::string heading = "第" + std::to_string(k + 1) + "問";
      EXPECT_EQ(WindowRow(2).compare(0, heading.size(), heading), 0)
          << "question " << k + 1 << " scrolls the window: '" << WindowRow(2) << "'";
    }
  }
}

} // namespace
