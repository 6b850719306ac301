// setkit publish: the catalog read as the game reads it, the game's files found as it finds
// them, and a site written only from a game directory with no errors, never over other files.
#include "set_fixture.h"
#include "tools/setkit/commands.h"
#include "tools/setkit/publish.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace setkit_test {
namespace {

namespace fs = std::filesystem;
using setkit::CatalogNames;
using setkit::RunPublish;

// Each case compares the whole vector, so a name too many or too few fails just as a wrong one
// does.
TEST(Publish, CatalogNamesAreReadAsTheGameReadsThem) {
  // Six characters more than the 64 the long-line case expects back. The other six must vanish,
  // not turn up as a name of their own.
  const std::string long_name(70, 'a');
  const struct {
    const char* what;
    // Bytes that a plain literal would garble need care here. The zero byte case gives its length,
    // 10, because a string built from the bare literal would end at "a.q". The 1Ah case splits its
    // literal, because a "b" straight after \x1A would be read as another hex digit.
    std::string bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"CR LF lines", "a.q\r\nb.q\r\n", {"a.q", "b.q"}},
      {"LF lines, the last without one", "a.q\nb.q", {"a.q", "b.q"}},
      {"an empty line is a set too", "a.q\r\n\r\nb.q\r\n", {"a.q", "", "b.q"}},
      {"only five are read", "1\n2\n3\n4\n5\n6\n", {"1", "2", "3", "4", "5"}},
      {"1Ah ends the file",
       "a.q\r\n\x1A"
       "b.q\r\n",
       {"a.q"}},
      {"a zero byte ends a name", std::string("a.q\0x\nb.q\n", 10), {"a.q", "b.q"}},
      {"a long line loses its tail", long_name + "\nb.q\n", {std::string(64, 'a'), "b.q"}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CatalogNames(c.bytes), c.names) << c.what;
}

class PublishRun : public ::testing::Test {
protected:
  // Has to work when run again over its own files, since the error test calls it once per case.
  // Existing directories are accepted and every file is written anew.
  void SetUp() override {
    fs::create_directories(site_ / "game");
    for (const char* f :
         {"index.html", "palisander.js", "quiz.js", "quiz.wasm", "font.bin", "sw.js"})
      WriteFile((site_ / f).string(), f);
    // This set exists only in the site's own game directory, so finding it in the output would
    // mean the two game directories had been merged.
    WriteFile((site_ / "game" / "demo.q").string(), "the site's own set");
    fs::create_directories(game_);
    // The second name differs from the file on disk, sub/other.q, in both case and separator, so
    // it is found only if the lookup allows for that as the game does.
    WriteFile((game_ / "quiz.cfg").string(), "mine.q\r\nSUB\\Other.Q\r\n");
    WriteFile((game_ / "mine.q").string(), QuestionFileOf(CleanSet()));
    fs::create_directories(game_ / "sub");
    WriteFile((game_ / "sub" / "other.q").string(), QuestionFileOf(CleanSet()));
    for (int n = 1; n <= 4; ++n)
      WriteFile((game_ / ("quiz" + std::to_string(n) + ".gt3")).string(), "picture");
  }

  // Both streams are emptied first, so the texts a test looks at come from the latest run alone.
  int Publish(const fs::path& out) {
    output_.str("");
    errors_.str("");
    return RunPublish({"--site", site_.string(), game_.string(), out.string()}, output_, errors_);
  }

  // Must stay above the paths: members are initialised in the order declared, and site_ and game_
  // are built from dir_.Path().
  TempDir dir_;
  fs::path site_ = dir_.Path() / "site", game_ = dir_.Path() / "game";
  std::ostringstream output_, errors_;
};

TEST_F(PublishRun, WritesTheSiteWithTheGamesFilesInPlaceOfItsOwn) {
  const fs::path out = dir_.Path() / "out";
  ASSERT_EQ(Publish(out), 0) << output_.str() << errors_.str();
  for (const char* f : {"index.html", "quiz.wasm", "sw.js", "game/quiz.cfg", "game/mine.q",
                        "game/sub/other.q", "game/quiz4.gt3"})
    EXPECT_TRUE(fs::is_regular_file(out / f)) << f;
  EXPECT_FALSE(fs::exists(out / "game" / "demo.q"));
  // The order is part of what is expected: the catalog, then the sets in catalog order under their
  // names on disk, then the pictures by number.
  EXPECT_EQ(ReadFile((out / "game" / "files.json").string()),
            "[\"quiz.cfg\",\"mine.q\",\"sub/other.q\",\"quiz1.gt3\",\"quiz2.gt3\",\"quiz3.gt3\","
            "\"quiz4.gt3\"]\n");
  // Published again over itself: the new game replaces the old.
  WriteFile((game_ / "quiz.cfg").string(), "mine.q\r\n");
  // The folder is no longer empty, yet it is accepted because it holds a published site; compare
  // the folder of other files below, which is refused.
  ASSERT_EQ(Publish(out), 0) << output_.str() << errors_.str();
  EXPECT_FALSE(fs::exists(out / "game" / "sub"));
}

TEST_F(PublishRun, ErrorsStopItAndNameWhatIsWrong) {
  // Each case breaks one thing in a good game directory. The last names ..\game\mine.q, a path
  // that leads back to a file that does exist, so its refusal cannot be put down to an absent
  // file.
  const struct {
    const char* what;
    std::function<void(const fs::path& game)> spoil;
    const char* message;
  } cases[] = {
      {"no catalog", [](const fs::path& g) { fs::remove(g / "quiz.cfg"); }, "there is no quiz.cfg"},
      {"a set not there", [](const fs::path& g) { fs::remove(g / "mine.q"); },
       "quiz.cfg:1: error: \"mine.q\" is not in"},
      {"a picture not there", [](const fs::path& g) { fs::remove(g / "quiz3.gt3"); },
       "quiz3.gt3: error: the picture is missing"},
      {"a set with an error",
       [](const fs::path& g) {
         std::vector<std::string> set = CleanSet();
         set[QuestionLine(1) + 4] = "4";
         WriteFile((g / "mine.q").string(), QuestionFileOf(set));
       },
       "mine.q:7: error"},
      {"a catalog of nothing", [](const fs::path& g) { WriteFile((g / "quiz.cfg").string(), ""); },
       "it lists no question file"},
      {"a name outside the directory",
       [](const fs::path& g) { WriteFile((g / "quiz.cfg").string(), "..\\game\\mine.q\r\n"); },
       "is not in"},
  };
  for (const auto& c : cases) {
    // Puts back what the case before removed or rewrote; without it the faults would pile up and a
    // message could come from the wrong one.
    SetUp();
    c.spoil(game_);
    // A folder of its own for each case, so the check that it does not exist cannot be upset by
    // another case.
    const fs::path out = dir_.Path() / (std::string("out-") + c.what);
    EXPECT_EQ(Publish(out), 1) << c.what;
    EXPECT_NE(output_.str().find(c.message), std::string::npos) << c.what << ":\n" << output_.str();
    EXPECT_NE(output_.str().find("nothing published"), std::string::npos) << c.what;
    EXPECT_FALSE(fs::exists(out)) << c.what;
  }
}

TEST_F(PublishRun, AFolderOfOtherFilesIsLeftAlone) {
  const fs::path out = dir_.Path() / "papers";
  fs::create_directories(out);
  WriteFile((out / "letter.txt").string(), "keep me");
  EXPECT_EQ(Publish(out), 1);
  EXPECT_NE(errors_.str().find("nothing written"), std::string::npos) << errors_.str();
  EXPECT_EQ(ReadFile((out / "letter.txt").string()), "keep me");
}

TEST_F(PublishRun, WithoutTheWebBuildItSaysHowToMakeIt) {
  // Streams of its own, because the Publish helper always passes the good site directory. The game
  // directory is a good one here, which leaves the site as the only thing wrong.
  std::ostringstream out, err;
  EXPECT_EQ(RunPublish({"--site", (dir_.Path() / "nowhere").string(), game_.string(),
                        (dir_.Path() / "out").string()},
                       out, err),
            1);
  EXPECT_NE(err.str().find("scripts/web --no-serve"), std::string::npos) << err.str();
}

} // namespace
} // namespace setkit_test
