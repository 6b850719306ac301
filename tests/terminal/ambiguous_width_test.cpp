// How wide the terminal draws ambiguous characters, on a terminal played by the test: asked
// before anything is drawn, or set with PC98_AMBIWIDTH, and the screen laid out for it.
#include "game_paths.h"
#include "pty_game.h"

#include <gtest/gtest.h>

namespace testing_terminal {
namespace {

constexpr char Attributes[] = "\x1b[?62;22c";
constexpr char AskPosition[] = "\x1b[6n";
constexpr char UpperHalf[] = "\u2580", RightHalf[] = "\u2590";

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

class AmbiguousWidthTest : public testing::Test {
protected:
  void SetUp() override {
    if (!GameBuilt(why_)) GTEST_SKIP() << why_;
  }

  // Plays into the first question and out, once its picture (in `picture`) is drawn; what the
  // game sent from the first question on.
  std::string PlayToAQuestion(const char* picture = RightHalf) {
    std::size_t at = game_.WaitFor("PALISANDER");
    EXPECT_NE(at, std::string::npos);
    game_.Send("1");
    std::size_t question = game_.WaitFor("\u7b2c1\u554f", at); // 第1問
    EXPECT_NE(question, std::string::npos);
    game_.WaitFor(picture, question, 10000); // the picture follows the text
    game_.Send("\x1b");
    game_.WaitFor("PALISANDER", question);
    game_.Send("\x1b");
    EXPECT_EQ(game_.Wait(), 1);
    return question == std::string::npos ? "" : game_.Output().substr(question);
  }

  std::string why_;
  PtyGame game_;
};

TEST_F(AmbiguousWidthTest, AWideAnswerLaysTheScreenOutWide) {
  ASSERT_TRUE(game_.Start(why_)) << why_;
  std::size_t asked = game_.WaitFor(AskPosition);
  ASSERT_NE(asked, std::string::npos) << "the width was not asked";
  // Asked before anything is drawn. Whether the game then waits for the answer cannot be told
  // from here: a test read late, on a loaded machine, finds the wait already over and the
  // screen drawn, as a terminal answering late does.
  EXPECT_EQ(game_.Output().rfind("PALISANDER", asked), std::string::npos) << "drawn before asking";
  // One ambiguous character, written at the start of the second row.
  EXPECT_NE(game_.Output().rfind("\x1b[2;1H", asked), std::string::npos);
  game_.Send(Attributes);
  game_.Send("\x1b[2;3R");
  std::string shown = PlayToAQuestion();
  EXPECT_GT(Count(shown, RightHalf), 100u) << "the picture in halves across";
  EXPECT_EQ(Count(shown, UpperHalf), 0u);
}

TEST_F(AmbiguousWidthTest, ANarrowAnswerOrNoneLaysItOutNarrow) {
  for (const char* answer : {"\x1b[2;2R", ""}) {
    PtyGame game;
    ASSERT_TRUE(game.Start(why_)) << why_;
    ASSERT_NE(game.WaitFor(AskPosition), std::string::npos);
    game.Send(Attributes);
    game.Send(answer);
    std::size_t at = game.WaitFor("PALISANDER");
    ASSERT_NE(at, std::string::npos) << "nothing drawn after the answer " << *answer;
    game.Send("1");
    at = game.WaitFor("\u7b2c1\u554f", at);
    ASSERT_NE(at, std::string::npos);
    game.WaitFor(UpperHalf, at, 10000);
    game.Send(std::string(1, '\x03'));
    EXPECT_EQ(game.Wait(), 130);
    EXPECT_GT(Count(game.Output(), UpperHalf), 100u);
    EXPECT_EQ(Count(game.Output(), RightHalf), 0u);
  }
}

TEST_F(AmbiguousWidthTest, TheSettingIsTakenWithoutAsking) {
  ASSERT_TRUE(game_.Start(why_, "", {"PC98_AMBIWIDTH=2"})) << why_;
  game_.Send(Attributes);
  std::string shown = PlayToAQuestion();
  EXPECT_EQ(game_.Output().find(AskPosition), std::string::npos);
  EXPECT_GT(Count(shown, RightHalf), 100u);
}

TEST_F(AmbiguousWidthTest, AnUnknownSettingIsToldAndNothingRuns) {
  ASSERT_TRUE(game_.Start(why_, "", {"PC98_AMBIWIDTH=wide"})) << why_;
  EXPECT_EQ(game_.Wait(), 1);
  EXPECT_NE(game_.Output().find("PC98_AMBIWIDTH is \"wide\"; it must be 1 or 2"), std::string::npos)
      << game_.Output();
  EXPECT_EQ(game_.Output().find("\x1b[?1049h"), std::string::npos);
}

TEST_F(AmbiguousWidthTest, EveryUpdateIsClosedOnceAndNoneAfterTheEnd) {
  ASSERT_TRUE(game_.Start(why_, "", {"PC98_AMBIWIDTH=1"})) << why_;
  game_.Send(Attributes);
  PlayToAQuestion(UpperHalf);
  const std::string& out = game_.Output();
  EXPECT_GT(Count(out, "\x1b[?2026h"), 0u);
  EXPECT_EQ(Count(out, "\x1b[?2026l"), Count(out, "\x1b[?2026h"));
  std::size_t last_frame = out.rfind("\x1b[?2026h");
  EXPECT_EQ(out.find("\x1b[?2026l", out.find("\x1b[?2026l", last_frame) + 1), std::string::npos)
      << "closed again on the way out";
}

} // namespace
} // namespace testing_terminal
