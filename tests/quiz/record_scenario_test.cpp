// A recorded session replays to the same screens: the game played headless with the recorder
// on, then the script it wrote played back, its last text dump held against the screen the
// recording ended on and against the first run's own dump.
#include "game_run.h"

#include <sstream>
#include <string>

using namespace game_run;

namespace {

// The rows the recording kept of its last screen, as comments after "#|".
std::vector<std::string> RecordedScreen(const std::string& script) {
  std::vector<std::string> rows;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#|", 0) != 0) continue;
    line.erase(0, 2);
    if (!line.empty() && line[0] == ' ') line.erase(0, 1);
    rows.push_back(line);
  }
  return rows;
}

std::string FirstCommand(const std::string& script) {
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') return line;
  return {};
}

TEST(RecordScenario, AReplayEndsOnTheSameScreen) {
  struct Case {
    const char* what;
    std::string keys; // the first run's script, after its first run
    int status;       // of the first run and of the replay
  } cases[] = {
      {"answers, the boss screen, back to the menu and out",
       "tap KP1\nrun\n" + Answers("12") + "tap SHIFT\nrun\ntap SHIFT\nrun\n" + Answers("3") +
           "tap ESC\nrun\ntap ESC\nrun\n",
       1},
      {"keys typed during the judgement's pause",
       "tap KP1\nrun\ntap KP1\nwait 200\ntap KP2\nwait 180\ntap KP3\nwait 900\n", 3},
      {"SHIFT held across the boss screen's own waits",
       "tap KP1\nrun\ndown SHIFT\nwait 437\nup SHIFT\nwait 120\n", 3},
      {"a key held while the next question comes",
       "tap KP1\nrun\ndown KP2\nwait 730\nup KP2\nwait 40\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetText set;
    GameRun run;
    run.Forge("s", set);
    run.Catalog({"s.q"});
    run.Pictures();
    ASSERT_EQ(run.Play("run\n" + c.keys + "text first.txt\n", "PC98_RECORD=session.txt"), c.status)
        << run.Errors();
    std::string recorded = run.Contents("session.txt");
    EXPECT_EQ(FirstCommand(recorded), "run") << recorded;
    EXPECT_EQ(RecordedScreen(recorded), run.Text("first.txt")) << recorded;

    EXPECT_EQ(run.Play(recorded), c.status) << run.Errors();
    EXPECT_EQ(run.Text("session-end.txt"), run.Text("first.txt")) << recorded;
  }
}

} // namespace
