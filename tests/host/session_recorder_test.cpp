// The session recorder's script: keys in the order they come due, waits between them, the
// last screen, and key names the script reads back.
#include "host/script.h"
#include "host/session_recorder.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

// The script's lines from its first command on, without the heading.
std::string Commands(const std::string& script) {
  return script.substr(script.find("\nrun\n") + 1);
}

TEST(SessionRecorderTest, KeysGoInAsTheyComeDue) {
  testing_support::TempDir dir;
  std::string path = dir.File("my session.txt");
  host::SessionRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(path, "quiz", "/games/demo", error)) << error;
  recorder.Key(0x4A, 1200, 1200); // KP1 down, its release due 50 ms later (a terminal's tap)
  recorder.Key(0xCA, 1250, 1200);
  EXPECT_EQ(Commands(testing_support::FileText(path)), "run\nwait 1200\ndown KP1\n")
      << "written at once, the release only once nothing can come before it";
  recorder.Key(0x4B, 1230, 1230); // KP2 before KP1's release
  recorder.Key(0xCB, 1310, 1310);
  recorder.Key(0x70, 1310, 1310); // two at one time keep their order
  recorder.Key(0x1C, 1400, 1320); // still due at the end
  auto machine = std::make_unique<pc98::Machine>();
  auto screen = std::make_unique<pc98::ScreenSnapshot>();
  const char* title = "TITLE";
  for (int i = 0; title[i]; ++i)
    screen->chars[2 * 80 + 4 + i] = static_cast<std::uint8_t>(title[i]);
  recorder.Finish(*machine, *screen, 2000);

  std::string want = "run\nwait 1200\ndown KP1\nwait 30\ndown KP2\nwait 20\nup KP1\nwait 60\n"
                     "up KP2\ndown SHIFT\nwait 90\ndown RETURN\nwait 600\n"
                     "png my_session-end.png\ntext my_session-end.txt\n"
                     "# The screen at the end of the session, as the text dump writes it:\n"
                     "#|\n#|\n#|     TITLE\n";
  for (int row = 3; row < 25; ++row) want += "#|\n";
  std::string script = testing_support::FileText(path);
  EXPECT_EQ(Commands(script), want);
  EXPECT_EQ(script.rfind("# A session of quiz, recorded ", 0), 0u) << script;
  EXPECT_NE(script.find(" in /games/demo.\n# To replay it, in that folder or a copy of it: "
                        "PC98_SCRIPT=my session.txt quiz\n"),
            std::string::npos)
      << script;

  host::Script parsed;
  std::vector<host::ScriptError> errors;
  EXPECT_TRUE(host::ParseScript(script, parsed, errors)) << errors.front().message;
}

TEST(SessionRecorderTest, AFileThatCannotBeMadeIsReported) {
  host::SessionRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.Open("/nonexistent/folder/s.txt", "quiz", "/", error));
  EXPECT_EQ(error.rfind("cannot record the session to /nonexistent/folder/s.txt: ", 0), 0u)
      << error;
}

TEST(SessionRecorderTest, EveryCodeHasANameTheScriptReadsBack) {
  for (int code = 0; code < 0x80; ++code) {
    std::string name = host::KeyName(static_cast<std::uint8_t>(code));
    std::uint8_t back = 0xFF;
    EXPECT_TRUE(host::ParseKey(name, back)) << name;
    EXPECT_EQ(back, code) << name;
  }
  struct Case {
    std::uint8_t code;
    const char* name;
  } cases[] = {{0x4A, "KP1"}, {0x4E, "KP0"}, {0x1C, "RETURN"}, {0x70, "SHIFT"}, {0x00, "ESC"},
               {0x1D, "A"},   {0x01, "1"},   {0x62, "F1"},     {0x5A, "0x5A"}};
  for (const Case& c : cases) EXPECT_EQ(host::KeyName(c.code), c.name);
}

} // namespace
