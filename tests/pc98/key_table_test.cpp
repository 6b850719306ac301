/*
 * Checks the keyboard table through its lookups: from code to key, from name to code and from
 * character to code. The first test walks the codes and takes each named key back through its
 * name, while the next two pin particular names and characters to codes so that a consistently
 * wrong table would still fail. The last covers the byte sent for a press or release, where the
 * top bit marks a release.
 */
#include "pc98/key_table.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(KeyTable, EveryNamedKeyRoundTrips) {
  int named = 0;
  // Stops below 0x80 because the top bit is the break bit, not part of a key's code.
  for (int code = 0; code < 0x80; ++code) {
    const pc98::KeyInfo* k = pc98::FindKey(static_cast<std::uint8_t>(code));
    if (k == nullptr) continue;
    ++named;
    EXPECT_EQ(k->code, code);
    EXPECT_EQ(pc98::KeyCodeByName(k->name), code) << k->name;
  }
  // Codes without a key are skipped above, so an empty table would pass unnoticed without this
  // count.
  EXPECT_GT(named, 0);
}

TEST(KeyTable, NamesAsAScriptWritesThem) {
  const struct {
    const char* name;
    std::uint8_t code;
  } cases[] = {
      {"ESC", 0x00},   {"1", 0x01},    {"0", 0x0A},      {"BS", 0x0E}, {"TAB", 0x0F},
      {"Q", 0x10},     {"P", 0x19},    {"RETURN", 0x1C}, {"A", 0x1D},  {"L", 0x25},
      {"Z", 0x29},     {"M", 0x2F},    {"SPACE", 0x34},  {"UP", 0x3A}, {"DOWN", 0x3D},
      {"KP0", 0x4E},   {"KP1", 0x4A},  {"KP9", 0x44},    {"F1", 0x62}, {"F10", 0x6B},
      {"SHIFT", 0x70}, {"CTRL", 0x74},
  };
  for (const auto& c : cases) EXPECT_EQ(pc98::KeyCodeByName(c.name), c.code) << c.name;
  // Names match exactly: lower case, a padded number, a trailing space and a hexadecimal code are
  // all refused.
  for (const char* unknown : {"", "esc", "F0", "F11", "F01", "KP10", "0x1C", "RETURN "})
    EXPECT_FALSE(pc98::KeyCodeByName(unknown).has_value()) << '"' << unknown << '"';
}

// A character maps to a key, not to a shift state: '1' and '!' both give 0x01. The digit comes
// from the main row, although the keypad's KP1 is 0x4A.
TEST(KeyTable, CharactersComeFromTheMainKeyboard) {
  const struct {
    char c;
    std::uint8_t code;
  } cases[] = {
      {'a', 0x1D}, {'A', 0x1D}, {'q', 0x10}, {'m', 0x2F}, {'1', 0x01},  {'!', 0x01}, {'0', 0x0A},
      {'-', 0x0B}, {'=', 0x0B}, {'^', 0x0C}, {'`', 0x0C}, {'\\', 0x0D}, {'|', 0x0D}, {'@', 0x1A},
      {'~', 0x1A}, {'[', 0x1B}, {'{', 0x1B}, {';', 0x26}, {'+', 0x26},  {':', 0x27}, {'*', 0x27},
      {']', 0x28}, {'}', 0x28}, {',', 0x30}, {'<', 0x30}, {'.', 0x31},  {'>', 0x31}, {'/', 0x32},
      {'?', 0x32}, {'_', 0x33}, {' ', 0x34},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc98::KeyCodeForCharacter(c.c), c.code) << c.c;
    const pc98::KeyInfo* k = pc98::FindKey(c.code);
    ASSERT_NE(k, nullptr);
    // Looks the key up again by code, so the two directions must agree on the character, shifted
    // or not.
    EXPECT_TRUE(k->plain == c.c || k->shifted == c.c) << c.c;
  }
  // ESC, RETURN, BS and TAB are reachable by name, but their control characters give no code.
  for (char none : {'\x1b', '\r', '\b', '\t', '\x7f', '\0'})
    EXPECT_FALSE(pc98::KeyCodeForCharacter(none).has_value()) << int(none);
}

TEST(KeyTable, EdgesSetAndClearTheBreakBit) {
  EXPECT_EQ(pc98::KeyByte(0x1C, pc98::KeyEdge::Make), 0x1C);
  EXPECT_EQ(pc98::KeyByte(0x1C, pc98::KeyEdge::Break), 0x9C);
  // The edge replaces a break bit already present: 0x9C as a make becomes 0x1C.
  EXPECT_EQ(pc98::KeyByte(0x9C, pc98::KeyEdge::Make), 0x1C);
  EXPECT_TRUE(pc98::IsBreak(0x9C));
  EXPECT_FALSE(pc98::IsBreak(0x1C));
  EXPECT_EQ(pc98::MakeCode(0xF0), 0x70);
}

} // namespace
