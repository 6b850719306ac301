// One make and one break per PC-98 key, whatever the host sends.
#include "host/window/held_keys.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using host::HeldKeys;

constexpr int LeftShift = 225, RightShift = 229, KeyA = 4, Digit1 = 30, Keypad1 = 89;

TEST(HeldKeysTest, AutorepeatGivesNoSecondMake) {
  HeldKeys keys;
  EXPECT_TRUE(keys.Press(KeyA, 0x1D));
  EXPECT_FALSE(keys.Press(KeyA, 0x1D));
  std::uint8_t code = 0;
  EXPECT_TRUE(keys.Release(KeyA, code));
  EXPECT_EQ(code, 0x1D);
  EXPECT_FALSE(keys.Release(KeyA, code)) << "released twice";
  EXPECT_TRUE(keys.Press(KeyA, 0x1D)) << "pressed again after the release";
}

TEST(HeldKeysTest, ReleaseOfAKeyNeverMadeGivesNothing) {
  // Return let go after Alt+Enter went to the window.
  HeldKeys keys;
  std::uint8_t code = 0;
  EXPECT_FALSE(keys.Release(KeyA, code));
  EXPECT_FALSE(keys.Release(-1, code));
  EXPECT_FALSE(keys.Release(HeldKeys::HostKeys, code));
}

// Two host keys on one PC-98 key: the machine sees it go down once and up once, when the last
// of them is let go.
TEST(HeldKeysTest, KeysSharingACodeMakeAndBreakItOnce) {
  struct Pair {
    int first, second;
    std::uint8_t code;
  };
  for (Pair p : {Pair{LeftShift, RightShift, 0x70}, Pair{Digit1, Keypad1, 0x4A}}) {
    HeldKeys keys;
    std::uint8_t code = 0;
    EXPECT_TRUE(keys.Press(p.first, p.code));
    EXPECT_FALSE(keys.Press(p.second, p.code));
    EXPECT_FALSE(keys.Release(p.first, code)) << "the other key still holds it";
    EXPECT_TRUE(keys.Release(p.second, code));
    EXPECT_EQ(code, p.code);
  }
}

TEST(HeldKeysTest, ReleaseAllBreaksEachHeldCodeOnce) {
  HeldKeys keys;
  keys.Press(LeftShift, 0x70);
  keys.Press(RightShift, 0x70);
  keys.Press(KeyA, 0x1D);
  std::vector<std::uint8_t> released = keys.ReleaseAll();
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<std::uint8_t>{0x1D, 0x70}));
  EXPECT_TRUE(keys.ReleaseAll().empty());
  EXPECT_TRUE(keys.Press(KeyA, 0x1D)) << "a key let go can go down again";
}

} // namespace
