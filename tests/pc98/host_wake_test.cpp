// The front-end's wake-up: a program on the real clock tells the host when it settles after
// changing the screen, and when it ends; settling on an unchanged screen tells nothing.
#include "dos/vectors.h"
#include "pc98/machine.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace {

using pc98::Machine;

constexpr int Wall = 10000; // generous: only a broken machine takes this long

volatile std::uint8_t WakeKey;

void WakeKeyHandler() {
  pc98::inp(0x43);
  pc98::outp(0x43, 0x16);
  WakeKey = pc98::inp(0x41);
  pc98::outp(0x00, 0x20);
}

// Draws once, then once more for every RETURN; any other key but ESC changes nothing.
void Drawer() {
  dos::setvect(0x09, WakeKeyHandler);
  WakeKey = 1;
  pc98::MemRef(pc98::SegTextChars, 0) = 'A';
  for (;;) {
    while (WakeKey == 1) pc98::WaitForInterrupt();
    std::uint8_t key = WakeKey;
    WakeKey = 1;
    if (key == 0x00) return;
    if (key == 0x1C) pc98::MemRef(pc98::SegTextChars, 2) = 'B';
  }
}

class HostWakeTest : public ::testing::Test {
protected:
  void SetUp() override {
    machine = std::make_unique<Machine>(pc98::ClockKind::Real);
    pc98::SetCurrentMachine(machine.get());
    machine->SetHostWake(&HostWakeTest::Wake, this);
  }
  void TearDown() override {
    machine.reset();
    pc98::SetCurrentMachine(nullptr);
  }

  static void Wake(void* context) {
    auto* self = static_cast<HostWakeTest*>(context);
    std::lock_guard lock(self->mutex);
    ++self->wakes;
    self->cv.notify_all();
  }

  // Waits until the count reaches `count`; returns the count then (or at the time limit).
  int AwaitWakes(int count) {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, std::chrono::milliseconds(Wall), [&] { return wakes >= count; });
    return wakes;
  }

  // The program has settled: it waits for a key with nothing scheduled.
  void Settle() { EXPECT_EQ(machine->RunUntilIdle(0, Wall), Machine::StepEnd::Idle); }

  std::unique_ptr<Machine> machine;
  std::mutex mutex;
  std::condition_variable cv;
  int wakes = 0;
};

TEST_F(HostWakeTest, WokenForEachChangedScreenAndForTheEnd) {
  machine->Start(Drawer);
  EXPECT_EQ(AwaitWakes(1), 1) << "the first screen";
  Settle();

  machine->PostKey(0x4A, pc98::KeyEdge::Make); // read, but nothing drawn
  machine->PostKey(0x4A, pc98::KeyEdge::Break);
  Settle();
  EXPECT_EQ(AwaitWakes(1), 1) << "an unchanged screen wakes nobody";

  machine->PostKey(0x1C, pc98::KeyEdge::Make);
  EXPECT_EQ(AwaitWakes(2), 2) << "the second screen";
  Settle();

  machine->PostKey(0x00, pc98::KeyEdge::Make);
  EXPECT_TRUE(machine->WaitExit(Wall));
  EXPECT_EQ(AwaitWakes(3), 3) << "the end wakes the host even with the screen unchanged";
}

TEST_F(HostWakeTest, NoWakeAfterTheHostLetGo) {
  machine->SetHostWake(nullptr, nullptr);
  machine->Start(Drawer);
  Settle();
  machine->PostKey(0x00, pc98::KeyEdge::Make);
  EXPECT_TRUE(machine->WaitExit(Wall));
  std::lock_guard lock(mutex);
  EXPECT_EQ(wakes, 0);
}

} // namespace
