// Running a program on its own thread: stepping it on the virtual clock, letting it run free on
// the real one, ending it, and the same script giving the same run every time.
#include "dos/vectors.h"
#include "pc98/machine.h"
#include "support/machine_state.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using testing_support::State;

namespace {

using pc98::Machine;
using StepEnd = pc98::Machine::StepEnd;

constexpr int Wall = 10000; // generous: only a broken machine takes this long

// ---- A small program of the tests' own, in the style of a PC-98 program: a keyboard handler
// that keeps the last code, busy waits that poll it, delays. It runs on the machine's thread;
// the tests read its globals only while it is held or after it has ended.

volatile std::uint8_t GuestKey;
int Counter;
std::vector<std::string> Trace;

void Note(const std::string& what) {
  Trace.push_back(what + " at " + std::to_string(pc98::CurrentMachine().NowMs()));
}

void GuestKeyHandler() {
  pc98::inp(0x43);
  pc98::outp(0x43, 0x16);
  GuestKey = pc98::inp(0x41);
  char line[16];
  std::snprintf(line, sizeof line, "key %02X", GuestKey);
  Note(line);
  pc98::outp(0x00, 0x20);
}

void Hook() {
  dos::setvect(0x09, GuestKeyHandler);
  GuestKey = 1;
}

void WaitForEsc() {
  while (GuestKey != 0x00) pc98::WaitForInterrupt();
}

void KeyLoop() {
  Hook();
  pc98::MemRef(pc98::SegTextChars, 0) = 'R';
  WaitForEsc();
}

void Sleeper() {
  Hook();
  Note("start");
  pc98::CurrentMachine().SleepMs(1000);
  Note("woke");
  WaitForEsc();
}

void Napper() {
  for (;;) pc98::CurrentMachine().SleepMs(100);
}

void Spinner() {
  for (;;) pc98::inp(0x43);
}

// Waits in the system key buffer as a console key read does: looking is no activity.
void BufferWait() {
  Machine& m = pc98::CurrentMachine();
  for (;;) {
    if (pc98::MachineAccess(m, pc98::MachineAccess::Entry::Look)->key_buffer.count > 0) return;
    m.WaitForInterrupt();
  }
}

void Ticker() {
  Hook();
  for (;;) {
    pc98::CurrentMachine().SleepMs(7);
    ++Counter;
    pc98::MemRef(pc98::SegTextChars, 2) = static_cast<std::uint8_t>(Counter);
    if (GuestKey == 0x00) break;
    if (GuestKey == 0x1C) {
      Note("return seen, counter " + std::to_string(Counter));
      GuestKey = 1;
    }
  }
}

void Exiter() {
  throw pc98::ProgramExit{4};
}

void Thrower() {
  throw std::runtime_error("test program failure");
}

class MachineRunTest : public ::testing::Test {
protected:
  MachineRunTest() { Reset(); }

  // A fresh machine and program state, for tests that run more than one program.
  void Reset() {
    m.reset(); // the old machine ends its program first
    m = std::make_unique<Machine>();
    pc98::SetCurrentMachine(m.get());
    GuestKey = 1;
    Counter = 0;
    Trace.clear();
  }

  std::int64_t Now() { return m->NowMs(); }

  std::unique_ptr<Machine> m;
};

TEST_F(MachineRunTest, RunUntilIdleReturnsWhenTheProgramWaitsForAKey) {
  m->Start(KeyLoop);
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Idle);
  EXPECT_EQ(State(*m)->text.chars[0], 'R');
  EXPECT_TRUE(m->KeyboardHooked());
  EXPECT_EQ(Now(), 0) << "waiting with nothing scheduled lets no time pass";
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Idle);

  m->PostKey(0x4A, pc98::KeyEdge::Make);
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Idle);
  EXPECT_EQ(GuestKey, 0x4A);
  m->PostKey(0x00, pc98::KeyEdge::Make);
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Exited);
  EXPECT_TRUE(m->Exited());
  EXPECT_EQ(m->ExitStatus(), 0) << "a program that returns exits 0";
  EXPECT_EQ(m->RunFor(100, Wall), StepEnd::Exited);
}

// A recorder hears every key posted, with when it is due and when it was posted, in posting
// order, and nothing once it has let go.
TEST_F(MachineRunTest, AKeyListenerHearsEveryPost) {
  struct Heard {
    std::uint8_t code;
    std::int64_t due, posted;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard;
  m->SetKeyListener(
      [](void* context, std::uint8_t code, std::int64_t due, std::int64_t posted) {
        static_cast<std::vector<Heard>*>(context)->push_back({code, due, posted});
      },
      &heard);
  m->Start(KeyLoop);
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Idle);
  m->PostKey(0x4A, pc98::KeyEdge::Make);
  m->PostKey(0x4A, pc98::KeyEdge::Break, 50);
  EXPECT_EQ(m->RunFor(120, Wall), StepEnd::TimeReached);
  m->PostKey(0x4B, pc98::KeyEdge::Make, 20); // a time gone by is now
  m->SetKeyListener(nullptr, nullptr);
  m->PostKey(0x00, pc98::KeyEdge::Make);
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Exited);
  EXPECT_EQ(heard, (std::vector<Heard>{{0x4A, 0, 0}, {0xCA, 50, 0}, {0x4B, 120, 120}}));
}

TEST_F(MachineRunTest, RunUntilIdleGoesThroughScheduledEvents) {
  m->Start(KeyLoop);
  m->PostKey(0x4A, pc98::KeyEdge::Make, 200);
  m->PostKey(0x00, pc98::KeyEdge::Make, 400);
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Exited);
  EXPECT_EQ(Now(), 400);
  EXPECT_EQ(Trace, (std::vector<std::string>{"key 4A at 200", "key 00 at 400"}));
}

TEST_F(MachineRunTest, RunUntilIdleStopsAtTheVirtualLimit) {
  m->Start(Napper);
  EXPECT_EQ(m->RunUntilIdle(1000, Wall), StepEnd::VirtualLimit);
  EXPECT_EQ(Now(), 1000);
  EXPECT_EQ(m->RunUntilIdle(250, Wall), StepEnd::VirtualLimit) << "the limit counts from now";
  EXPECT_EQ(Now(), 1250);

  Reset();
  m->Start(KeyLoop);
  m->PostKey(0x4A, pc98::KeyEdge::Make,
             5000); // scheduled beyond the limit: waiting for it is not idle
  EXPECT_EQ(m->RunUntilIdle(1000, Wall), StepEnd::VirtualLimit);
  EXPECT_EQ(Now(), 1000);
  EXPECT_TRUE(Trace.empty());
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Idle);
  EXPECT_EQ(Trace, (std::vector<std::string>{"key 4A at 5000"}));
}

TEST_F(MachineRunTest, RunForDeliversAnEventInTheMiddleOfASleep) {
  m->Start(Sleeper);
  m->PostKey(0x1C, pc98::KeyEdge::Make, 300);
  EXPECT_EQ(m->RunFor(500, Wall), StepEnd::TimeReached);
  EXPECT_EQ(Now(), 500);
  EXPECT_EQ(Trace, (std::vector<std::string>{"start at 0", "key 1C at 300"}));
  EXPECT_EQ(m->RunFor(600, Wall), StepEnd::TimeReached);
  EXPECT_EQ(Now(), 1100) << "an idle program lets the time pass to the end";
  EXPECT_EQ(Trace.back(), "woke at 1000");
}

TEST_F(MachineRunTest, RunForDeliversEventsAtTheEndOfItsSpan) {
  m->Start(KeyLoop);
  EXPECT_EQ(m->RunFor(250, Wall), StepEnd::TimeReached);
  m->PostKey(0x4A, pc98::KeyEdge::Make, 300);
  m->PostKey(0x00, pc98::KeyEdge::Make, 301);
  EXPECT_EQ(m->RunFor(50, Wall), StepEnd::TimeReached);
  EXPECT_EQ(Trace, (std::vector<std::string>{"key 4A at 300"}));
  EXPECT_EQ(m->RunFor(50, Wall), StepEnd::Exited);
  EXPECT_EQ(Now(), 301);
}

TEST_F(MachineRunTest, ZeroSpanRunsUpToTheFirstSleep) {
  m->Start(Ticker);
  EXPECT_FALSE(m->KeyboardHooked()) << "started, the program waits for its first step";
  EXPECT_EQ(m->RunFor(0, Wall), StepEnd::TimeReached);
  EXPECT_TRUE(m->KeyboardHooked());
  EXPECT_EQ(Counter, 0);
  m->PostKey(0x00, pc98::KeyEdge::Make);
  EXPECT_EQ(m->RunFor(7, Wall), StepEnd::Exited);
  EXPECT_EQ(Counter, 1);
  EXPECT_EQ(Now(), 7);
}

TEST_F(MachineRunTest, TerminateEndsAWaitingProgramAtOnce) {
  struct Case {
    const char* what;
    pc98::GuestEntry entry;
    void (*step)(Machine&);
  };
  const Case cases[] = {
      {"idle in a key wait", KeyLoop, [](Machine& mm) { mm.RunUntilIdle(60000, Wall); }},
      {"held inside a sleep", Sleeper, [](Machine& mm) { mm.RunFor(500, Wall); }},
      {"never stepped", KeyLoop, [](Machine&) {}},
  };
  for (const Case& c : cases) {
    Reset();
    m->Start(c.entry);
    c.step(*m);
    m->Terminate(5);
    EXPECT_TRUE(m->Exited()) << c.what;
    EXPECT_EQ(m->ExitStatus(), 5) << c.what;
  }
}

TEST_F(MachineRunTest, BusyProgramIsHeldAtTheWallLimitAndCanBeEnded) {
  m->Start(Spinner);
  EXPECT_EQ(m->RunUntilIdle(60000, 50), StepEnd::WallTimeout);
  EXPECT_EQ(Now(), 0);
  m->Terminate(3);
  EXPECT_TRUE(m->WaitExit(Wall));
  EXPECT_EQ(m->ExitStatus(), 3);
}

TEST_F(MachineRunTest, HowTheProgramEndsGivesItsStatus) {
  struct Case {
    pc98::GuestEntry entry;
    int status;
  };
  const Case cases[] = {{Exiter, 4}, {Thrower, 70}};
  for (const Case& c : cases) {
    Reset();
    m->Start(c.entry);
    EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Exited);
    EXPECT_EQ(m->ExitStatus(), c.status);
  }
}

TEST_F(MachineRunTest, AKeyWaitThatOnlyPollsIsIdle) {
  m->Start(BufferWait);
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Idle);
  m->PostKey(0x1D, pc98::KeyEdge::Make);
  EXPECT_EQ(m->RunUntilIdle(60000, Wall), StepEnd::Exited);
}

TEST_F(MachineRunTest, SameScriptSameRun) {
  struct Result {
    std::vector<std::string> trace;
    int counter;
    std::int64_t end_ms;
  };
  auto play = [this] {
    Reset();
    m->Start(Ticker);
    m->RunFor(100, Wall);
    m->PostKey(0x1C, pc98::KeyEdge::Make);
    m->RunFor(33, Wall);
    m->PostKey(0x1C, pc98::KeyEdge::Make, Now() + 5);
    m->PostKey(0x1C, pc98::KeyEdge::Break, Now() + 5);
    m->RunFor(50, Wall);
    m->PostKey(0x00, pc98::KeyEdge::Make);
    EXPECT_EQ(m->RunUntilIdle(1000, Wall), StepEnd::Exited);
    return Result{Trace, Counter, Now()};
  };
  Result first = play();
  Result second = play();
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.counter, second.counter);
  EXPECT_EQ(first.end_ms, second.end_ms);
  ASSERT_GE(first.trace.size(), 2u);
  EXPECT_EQ(first.trace[0], "key 1C at 100");
  EXPECT_EQ(first.trace[1], "return seen, counter 15 at 105");
}

TEST_F(MachineRunTest, RealClockProgramRunsFreeAndEnds) {
  m = nullptr;
  m = std::make_unique<Machine>(pc98::ClockKind::Real);
  pc98::SetCurrentMachine(m.get());
  m->Start(KeyLoop);
  EXPECT_EQ(m->RunUntilIdle(0, Wall), StepEnd::Idle);
  m->PostKey(0x00, pc98::KeyEdge::Make, Now() + 20);
  EXPECT_TRUE(m->WaitExit(Wall));
  EXPECT_EQ(m->ExitStatus(), 0);
  EXPECT_GE(Now(), 20);
}

TEST_F(MachineRunTest, RealClockProgramWaitingForAKeyIsEndedAtOnce) {
  m = nullptr;
  m = std::make_unique<Machine>(pc98::ClockKind::Real);
  pc98::SetCurrentMachine(m.get());
  m->Start(KeyLoop);
  EXPECT_EQ(m->RunUntilIdle(0, Wall), StepEnd::Idle);
  m->Terminate(6);
  EXPECT_TRUE(m->Exited());
  EXPECT_EQ(m->ExitStatus(), 6);
}

TEST_F(MachineRunTest, DirectCallerWaitsOnlyForWhatIsScheduled) {
  // No program thread: the test is the program and is never kept waiting for nothing.
  m->PostKey(0x4A, pc98::KeyEdge::Make, 500);
  m->Touch();
  m->WaitForInterrupt();
  EXPECT_EQ(Now(), 0) << "a stand-in call since the last wait: it returns at once";
  m->Poll();
  m->WaitForInterrupt();
  EXPECT_EQ(Now(), 500) << "a poll is no activity: the wait lasts until the key";
  m->WaitForInterrupt();
  EXPECT_EQ(Now(), 500);
  m->SleepMs(250);
  EXPECT_EQ(Now(), 750);
  EXPECT_EQ(m->RunFor(100, Wall), StepEnd::TimeReached);
  EXPECT_EQ(Now(), 850);
}

// ---- A program run on the host's own thread: the host's turn comes where the program waits.

struct HostTurns {
  Machine* machine = nullptr;
  std::vector<std::int64_t> limits; // max_ms of every turn
  std::vector<std::uint8_t> keys;   // posted one a turn, from the front
};

void TakeTurn(void* context, std::int64_t max_ms) {
  auto* turns = static_cast<HostTurns*>(context);
  turns->limits.push_back(max_ms);
  if (!turns->keys.empty()) {
    std::uint8_t byte = turns->keys.front();
    turns->machine->PostKey(pc98::MakeCode(byte), pc98::EdgeOf(byte));
    turns->keys.erase(turns->keys.begin());
  }
}

TEST_F(MachineRunTest, ProgramRunHereWaitsInTheHostsTurns) {
  m = nullptr;
  m = std::make_unique<Machine>(pc98::ClockKind::Real);
  pc98::SetCurrentMachine(m.get());
  HostTurns turns{m.get(), {}, {0x1C, 0x00}};
  EXPECT_EQ(m->RunHere(KeyLoop, &TakeTurn, &turns), 0);
  EXPECT_TRUE(m->Exited());
  ASSERT_EQ(turns.limits.size(), 2u) << "one turn a key: the program waits for nothing else";
  EXPECT_EQ(turns.limits[0], -1);
  EXPECT_EQ(turns.limits[1], -1);
  ASSERT_EQ(Trace.size(), 2u);
  EXPECT_EQ(Trace[0].substr(0, 6), "key 1C");
  EXPECT_EQ(Trace[1].substr(0, 6), "key 00");
}

TEST_F(MachineRunTest, ProgramRunHereSleepsInTurnsThatEndWithTheSleep) {
  m = nullptr;
  m = std::make_unique<Machine>(pc98::ClockKind::Real);
  pc98::SetCurrentMachine(m.get());
  HostTurns turns{m.get(), {}, {}};
  // The host posts ESC only once the sleep is over, as a page would when a key comes later.
  auto program = [] {
    pc98::CurrentMachine().SleepMs(30);
    Note("woke");
    throw pc98::ProgramExit{5};
  };
  EXPECT_EQ(m->RunHere(program, &TakeTurn, &turns), 5);
  ASSERT_FALSE(turns.limits.empty());
  for (std::int64_t limit : turns.limits) {
    EXPECT_GE(limit, 0);
    EXPECT_LE(limit, 30);
  }
  EXPECT_GE(Now(), 30);
}

TEST_F(MachineRunTest, RunHereNeedsTheRealClock) {
  HostTurns turns{m.get(), {}, {}};
  EXPECT_NE(m->RunHere(KeyLoop, &TakeTurn, &turns), 0);
  EXPECT_TRUE(turns.limits.empty());
}

} // namespace
