// Names from outside in the programs' messages: an escape sequence in a file name or a script
// word is shown escaped, never sent to the terminal as it is.
#include "files/programs.h"
#include "files/targets.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace files_test {
namespace {

namespace fs = std::filesystem;

const std::string Evil = "evil\x1b]0;owned\x07\x1b[2J";
const std::string Shown = "evil\\x1b]0;owned\\x07\\x1b[2J";

TEST(Messages, EscapeSequencesInNamesAreShownEscaped) {
  std::string why;
  if (!ProgramsBuilt(why)) GTEST_SKIP() << why;
  testing_support::TempDir scratch;
  const std::string dir = scratch.Path().string();
  WriteAll(scratch.File("bad.script"), "run\n" + Evil + "\n");
  struct {
    const char* what;
    Command command;
  } cases[] = {
      {"setforge", {{SETFORGE_PROGRAM, Evil}, dir}},
      {"setkit check", {{SETKIT_PROGRAM, "check", Evil + ".q"}, dir}},
      {"setkit export", {{SETKIT_PROGRAM, "export", Evil + ".q", "out.txt"}, dir}},
      {"gt3conv", {{GT3CONV_PROGRAM, Evil + ".png", "out.gt3"}, dir}},
      {"the game's script", {{QUIZ_PROGRAM}, dir, {"PC98_SCRIPT=" + scratch.File("bad.script")}}},
      {"the game's script name", {{QUIZ_PROGRAM}, dir, {"PC98_SCRIPT=" + Evil}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = RunCommand(c.command, scratch.Path());
    std::string said = o.out + o.err;
    EXPECT_NE(o.status, 0);
    EXPECT_NE(said.find(Shown), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
    EXPECT_EQ(said.find('\x07'), std::string::npos);
  }
}

} // namespace
} // namespace files_test
