// The headless host end to end: scripts run against the test guests, read back through the
// dumps they write.
#include "headless_run.h"
#include "host/headless.h"
#include "support/temp_dir.h"
#include "test_guest.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::TempDir;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Line(const std::string& text, int n) { // 1-based
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i < n && std::getline(in, line); ++i) {
  }
  return line;
}

// Runs `script`, in which every "@name" stands for the file `name` in a fresh directory.
struct Outcome {
  int status;
  std::string messages;
};

class HeadlessRun {
public:
  Outcome Run(std::string script, pc98::GuestEntry guest, host::HeadlessLimits limits = {}) {
    for (std::size_t at; (at = script.find('@')) != std::string::npos;) {
      std::size_t end = script.find_first_of(" \n", at);
      std::string name = script.substr(at + 1, end - at - 1);
      script.replace(at, end - at, dir_.File(name));
    }
    std::ostringstream messages;
    int status = test_host::RunHeadless(script, guest, messages, limits);
    return {status, messages.str()};
  }
  std::string File(const std::string& name) const { return ReadFile(dir_.File(name)); }

private:
  TempDir dir_;
};

TEST(Headless, RunReturnsWhenTheGuestWaitsForAKey) {
  HeadlessRun h;
  Outcome o = h.Run("run\ntext @t1\nstate @s1\nrun\nstate @s2\n", &test_guest::Screens);
  EXPECT_EQ(o.status, host::ExitStillRunning);
  EXPECT_EQ(Line(h.File("t1"), 1), "Screen 1");
  std::string s1 = h.File("s1");
  EXPECT_NE(s1.find("\"exited\": false"), std::string::npos) << s1;
  EXPECT_NE(s1.find("\"status\": null"), std::string::npos) << s1;
  EXPECT_NE(s1.find("\"time_ms\": 0,"), std::string::npos) << s1;
  // Nothing was pending, so a second run changes nothing.
  EXPECT_EQ(h.File("s2"), s1);
}

TEST(Headless, WaitStopsInsideADelayAndKeysArriveThereAtTheirTime) {
  HeadlessRun h;
  Outcome o = h.Run(R"(run
tap RETURN     # make now, break 50 ms later, inside the guest's delay
wait 300
text @during
tap B
wait 1000
text @after
tap ESC
run
state @end
)",
                    &test_guest::Screens);
  std::string during = h.File("during"), after = h.File("after");
  EXPECT_EQ(Line(during, 1), "key 0D");
  EXPECT_EQ(Line(during, 2), "delay start @0");
  EXPECT_EQ(Line(during, 3), ""); // still inside the delay
  EXPECT_EQ(Line(after, 3), "delay end @1000");
  // Each tap: the break code follows the make code by 50 ms.
  EXPECT_EQ(Line(after, 4), "keys: 9C@50 2D@300 AD@350");
  EXPECT_EQ(o.status, 7);
  std::string end = h.File("end");
  EXPECT_NE(end.find("\"exited\": true"), std::string::npos);
  EXPECT_NE(end.find("\"status\": 7"), std::string::npos);
}

TEST(Headless, AfterTheProgramEndsInputIsIgnoredAndDumpsShowItsLastScreen) {
  HeadlessRun h;
  Outcome o = h.Run("run\ntap RETURN\nwait 1200\ntap ESC\nrun\ntext @a\ntap A\nrun\nwait 500\n"
                    "text @b\nstate @s\n",
                    &test_guest::Screens);
  EXPECT_EQ(o.status, 7);
  EXPECT_EQ(h.File("a"), h.File("b"));
  EXPECT_NE(h.File("s").find("\"status\": 7"), std::string::npos);
}

TEST(Headless, MalformedLinesAreReportedByNumberAndNothingRuns) {
  HeadlessRun h;
  int starts = test_guest::Starts;
  Outcome o = h.Run("# a comment line\n\nrun\nwait soon\ntap NOKEY\nrun 5\npng\nfly\ntap 0x80\n",
                    &test_guest::Screens);
  EXPECT_EQ(o.status, host::ExitMalformedScript);
  EXPECT_EQ(test_guest::Starts, starts);
  for (int line : {4, 5, 6, 7, 8, 9})
    EXPECT_NE(o.messages.find("script:" + std::to_string(line) + ": "), std::string::npos)
        << "line " << line << " in:\n"
        << o.messages;
  EXPECT_EQ(o.messages.find("script:3:"), std::string::npos) << o.messages;
}

TEST(Headless, TheSameScriptGivesTheSameBytes) {
  const std::string script = "run\ntap RETURN\nwait 400\ntap KP1\nwait 700\n"
                             "text @t\nstate @s\npng @p\n";
  HeadlessRun first, second;
  first.Run(script, &test_guest::Screens);
  second.Run(script, &test_guest::Screens);
  for (const char* name : {"t", "s", "p"}) {
    EXPECT_FALSE(first.File(name).empty()) << name;
    EXPECT_EQ(first.File(name), second.File(name)) << name;
  }
}

// A program that never settles: run gives up at its limit, says so, and the script goes on.
// Only the case about real time has a short wall limit, so that a slow machine cannot end the
// other one on the wrong limit.
TEST(Headless, RunLimitsAreReportedAndTheScriptGoesOn) {
  struct Case {
    const char* name;
    pc98::GuestEntry guest;
    int wall_ms;
    const char* message;
  } cases[] = {
      {"virtual time", &test_guest::Busy, 60'000, "within 5 s of virtual time"},
      {"wall time", &test_guest::Spin, 200, "longer than 0.2 s of real time"},
  };
  for (const Case& c : cases) {
    HeadlessRun h;
    host::HeadlessLimits limits;
    limits.run_virtual_ms = 5000;
    limits.run_wall_ms = c.wall_ms;
    Outcome o = h.Run("run\nstate @s\n", c.guest, limits);
    EXPECT_NE(o.messages.find("script:1: run: "), std::string::npos) << c.name << o.messages;
    EXPECT_NE(o.messages.find(c.message), std::string::npos) << c.name << o.messages;
    EXPECT_FALSE(h.File("s").empty()) << c.name; // the script went on after the run
    EXPECT_EQ(o.status, host::ExitStillRunning) << c.name;
  }
}

TEST(Headless, ScriptEndingFirstEndsTheProgramWithStatus3) {
  HeadlessRun h;
  Outcome o = h.Run("run\n", &test_guest::Screens);
  EXPECT_EQ(o.status, host::ExitStillRunning);
  EXPECT_NE(o.messages.find("still running"), std::string::npos) << o.messages;
}

TEST(Headless, AFailedOpenIsToldAfterTheProgramEnds) {
  HeadlessRun h;
  Outcome o = h.Run("run\ntext @t\n", &test_guest::MissingFile);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(Line(h.File("t"), 1), "no NOSUCH.CFG");
  EXPECT_NE(o.messages.find("guest: cannot open NOSUCH.CFG: "), std::string::npos) << o.messages;
}

TEST(Headless, ADumpThatCannotBeWrittenEndsTheRun) {
  HeadlessRun h;
  Outcome o = h.Run("run\ntext @no/such/dir/t\nstate @s\n", &test_guest::Screens);
  EXPECT_EQ(o.status, host::ExitDumpFailed);
  EXPECT_NE(o.messages.find("script:2: "), std::string::npos) << o.messages;
  EXPECT_TRUE(h.File("s").empty());
}

// A program held in a system call, where no stand-in call comes to end it: the process ends all
// the same, soon after the script has.
int StuckPipe[2];
void StuckOutsideTheMachine() {
  char byte;
  (void)!::read(StuckPipe[0], &byte, 1); // nobody ever writes
}

TEST(Headless, AProgramStuckOutsideTheMachineDoesNotKeepTheProcess) {
  ASSERT_EQ(::pipe(StuckPipe), 0);
  int messages[2];
  ASSERT_EQ(::pipe(messages), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(messages[0]);
    std::ostringstream out;
    struct Forward : std::stringbuf {
      int fd;
      int sync() override {
        std::string s = str();
        (void)!::write(fd, s.data(), s.size());
        str("");
        return 0;
      }
    } forward;
    forward.fd = messages[1];
    std::ostream to_parent(&forward);
    host::HeadlessLimits limits;
    limits.run_wall_ms = 100;
    ::_exit(test_host::RunHeadless("run\n", &StuckOutsideTheMachine, to_parent, limits));
  }
  ::close(messages[1]);
  // The process must end by itself; the guard only keeps a failing test from hanging.
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 6000 && !ended; ++i) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) ::usleep(10000);
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  std::string said = ReadFile("/proc/self/fd/" + std::to_string(messages[0]));
  ::close(messages[0]);
  EXPECT_TRUE(ended) << "the process is still there";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), host::ExitStillRunning);
  EXPECT_NE(said.find("the program did not end when told to"), std::string::npos) << said;
}

} // namespace
