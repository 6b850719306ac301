/*
 * Posts key events to a virtual machine and checks what the game's handler leaves in the global
 * Key, and what hooking and unhooking do to interrupt vector 0x09 and to the system's key buffer.
 * A test posts a key with m.PostKey and then calls Deliver, since Key and the buffer can be judged
 * only after the interrupt has run. While hooked, codes go to Key and the system's count stays 0;
 * while not hooked, they go to the system's buffer and Key stays as it was.
 */
#include "machine_fixture.h"
#include "pc98/key_table.h"
#include "quiz/keyboard.h"
#include "support/machine_state.h"

using testing_support::State;

// The game keeps its own key codes, as a program of the machine does; they are the machine's.
static_assert(KeyEsc == pc98::key::Esc);
// The value for no key is also a real code, that of 1 on the main keyboard, so pressing that key
// reads as no key.
static_assert(KeyNone == pc98::key::Digit(1));
static_assert(KeyReturn == pc98::key::Return);
static_assert(KeyShift == pc98::key::Shift);
static_assert(KeyPad1 == pc98::key::Keypad1 && KeyPad2 == pc98::key::Keypad2 &&
              KeyPad3 == pc98::key::Keypad3 && KeyPad4 == pc98::key::Keypad4 &&
              KeyPad5 == pc98::key::Keypad5);

namespace {

class KeyboardTest : public MachineTest {};

TEST_F(KeyboardTest, EveryCodeLandsInKeyAsSent) {
  HookKeyboard();
  struct Case {
    const char* what;
    std::uint8_t code;
  };
  // Bit 7 marks a release: 0xF0 is SHIFT's 0x70 with 0x80 added, and 0x9C is RETURN's 0x1C. Key
  // must keep that bit.
  const Case cases[] = {
      {"SHIFT down", 0x70},
      {"SHIFT up", 0xF0},
      {"keypad 2 down", 0x4B},
      {"ESC down", 0x00},
      {"main-keyboard 1 (no key)", 0x01},
      {"RETURN up", 0x9C},
  };
  for (const Case& c : cases) {
    // 0x55 is none of the codes below, so a delivery that never reached Key cannot pass.
    Key = 0x55;
    m.PostKey(pc98::MakeCode(c.code), pc98::EdgeOf(c.code));
    Deliver();
    EXPECT_EQ(Key, c.code) << c.what;
  }
  EXPECT_EQ(State(m)->key_buffer.count, 0) << "nothing reaches the system while hooked";
}

TEST_F(KeyboardTest, ErrorByteIsDroppedAndTheNextCodeArrives) {
  HookKeyboard();
  Key = 0x4A;
  int eoi = State(m)->pic.eoi_count;
  for (std::uint8_t flag :
       {pc98::UsartParityError, pc98::UsartOverrunError, pc98::UsartFramingError}) {
    // Read anew for each flag, so one reset cannot stand for all three.
    int resets = State(m)->usart.resets;
    m.PostKey(0x4C, pc98::KeyEdge::Make, -1, flag);
    Deliver();
    EXPECT_EQ(Key, 0x4A) << "flag " << int(flag);
    EXPECT_GT(State(m)->usart.resets, resets) << "the error is reset all the same";
  }
  m.PostKey(0x4B, pc98::KeyEdge::Make);
  Deliver();
  EXPECT_EQ(Key, 0x4B);
  // Three bad bytes and one good one make 4.
  EXPECT_EQ(State(m)->pic.eoi_count, eoi + 4) << "every interrupt is acknowledged";
}

TEST_F(KeyboardTest, UnhookGivesTheKeyboardBackWithoutTheGamesKeys) {
  pc98::InterruptHandler system = State(m)->vectors[0x09];
  HookKeyboard();
  EXPECT_TRUE(Hooked);
  EXPECT_EQ(State(m)->vectors[0x09], &KeyHandler);
  m.PostKey(0x1E, pc98::KeyEdge::Make); // A, while the game runs
  Deliver();
  UnhookKeyboard();
  EXPECT_FALSE(Hooked);
  EXPECT_EQ(State(m)->vectors[0x09], system);
  EXPECT_FALSE(m.KeyboardHooked());
  EXPECT_EQ(State(m)->key_buffer.count, 0);

  // Cleared first, so that a game handler still in place would show up as 0x1F.
  Key = 0;
  m.PostKey(0x1F, pc98::KeyEdge::Make); // S, after the game
  Deliver();
  EXPECT_EQ(Key, 0) << "the game's handler is gone";
  ASSERT_EQ(State(m)->key_buffer.count, 1);
  const pc98::KeyBuffer keys = State(m)->key_buffer;
  // The buffered word carries the key code in its high byte.
  EXPECT_EQ(keys.words[keys.head] >> 8, 0x1F);
}

// The waiting key is the probe: an unhook that set the keyboard up again regardless would lose it.
TEST_F(KeyboardTest, UnhookWithoutHookTouchesNothing) {
  m.PostKey(0x1E, pc98::KeyEdge::Make); // a key waiting in the system's buffer
  Deliver();
  ASSERT_EQ(State(m)->key_buffer.count, 1);
  pc98::InterruptHandler system = State(m)->vectors[0x09];
  UnhookKeyboard();
  EXPECT_EQ(State(m)->vectors[0x09], system);
  EXPECT_EQ(State(m)->key_buffer.count, 1) << "no keyboard re-initialisation either";
}

} // namespace
