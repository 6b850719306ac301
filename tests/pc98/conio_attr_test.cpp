// Attributes as the text screen stores them, and the cursor shape.
#include "console_fixture.h"
#include "support/machine_state.h"

using testing_support::State;

namespace {

// The low three bits give the colour: bit 0 becomes 0x20, bit 1 0x80 and bit 2 0x40. Bits 8 to 11
// move down seven places, and 0x01 is set throughout. So 0x20E is 0xC0 + 0x04 + 0x01 = 0xC5; bit 3
// has no effect, which is why 6 and 14 agree.
TEST_F(ConsoleTest, AttributesBecomeTextAttributeBytes) {
  const struct {
    int attr;
    std::uint8_t byte;
  } cases[] = {
      {0, 0x01},     {1, 0x21},     {2, 0x81},     {3, 0xA1},     {4, 0x41},     {5, 0x61},
      {6, 0xC1},     {7, 0xE1},     {14, 0xC1},    {15, 0xE1},    {0x107, 0xE3}, {0x207, 0xE5},
      {0x407, 0xE9}, {0x807, 0xF1}, {0x20E, 0xC5}, {0xF02, 0x9F},
  };
  for (const auto& c : cases) {
    SetTextAttr(c.attr);
    gotoxy(1, 1);
    ConPuts("a");
    EXPECT_EQ(Attr(1, 1), c.byte) << std::hex << c.attr;
  }
}

TEST_F(ConsoleTest, TextColourKeepsTheOtherAttributeBits) {
  SetTextAttr(0x60E); // yellow, reverse, underline
  SetTextColor(3);
  ConPuts("a");
  // Colour 3 gives 0xA0, and reverse and underline keep their 0x0C; with 0x01 that makes 0xAD.
  EXPECT_EQ(Attr(1, 1), 0xAD);
  SetTextColor(12); // only bits 0-2 show: red
  ConPuts("b");
  EXPECT_EQ(Attr(2, 1), 0x4D);
}

TEST_F(ConsoleTest, CursorShapes) {
  SetCursor(0);
  EXPECT_FALSE(State(m)->cursor.visible);
  SetCursor(2);
  EXPECT_TRUE(State(m)->cursor.visible);
  EXPECT_EQ(State(m)->cursor.shape, 2);
  SetCursor(1);
  EXPECT_EQ(State(m)->cursor.shape, 1);
  // An unknown shape is ignored, so the cursor keeps shape 1 from the call before.
  SetCursor(7); // no such shape
  EXPECT_TRUE(State(m)->cursor.visible);
  EXPECT_EQ(State(m)->cursor.shape, 1);
}

std::int64_t DelayStart = 0, DelayEnd = 0;

void DelayGuest() {
  // Both readings surround the two delays, so the difference of 500 also shows that the negative
  // delay adds no time.
  DelayStart = pc98::CurrentMachine().NowMs();
  Delay(500);
  Delay(-3);
  DelayEnd = pc98::CurrentMachine().NowMs();
}

TEST(ConsoleDelay, RunsOnTheMachineClock) {
  pc98::Machine m; // virtual time: the delay takes none of the wall clock
  pc98::SetCurrentMachine(&m);
  m.Start(&DelayGuest);
  // The guest must have exited before DelayEnd is read, since it is written in the guest's last
  // statement.
  EXPECT_EQ(m.RunUntilIdle(60000, 10000), pc98::Machine::StepEnd::Exited);
  EXPECT_EQ(DelayEnd - DelayStart, 500);
  pc98::SetCurrentMachine(nullptr);
}

} // namespace
