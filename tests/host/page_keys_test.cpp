// The page's keys by KeyboardEvent.code, in both maps: the game's keys first, then the digits
// that act as the keypad by default, then keys the page leaves to the browser.
#include "host/web/page_keys.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using host::PageKeyCode;
using host::PageKeyMap;

struct KeyCase {
  const char* code;
  int strict; // -1: the key sends nothing
  int default_;
};

// Written from the PC-98's code table, not from the map's own table.
constexpr KeyCase Keys[] = {
    {"Escape", 0x00, 0x00},
    {"Enter", 0x1C, 0x1C},
    {"NumpadEnter", 0x1C, 0x1C},
    {"ShiftLeft", 0x70, 0x70},
    {"ShiftRight", 0x70, 0x70},
    {"Numpad1", 0x4A, 0x4A},
    {"Numpad2", 0x4B, 0x4B},
    {"Numpad3", 0x4C, 0x4C},
    {"Numpad4", 0x46, 0x46},
    {"Numpad5", 0x47, 0x47},
    {"Numpad0", 0x4E, 0x4E},
    {"Digit1", 0x01, 0x4A},
    {"Digit2", 0x02, 0x4B},
    {"Digit3", 0x03, 0x4C},
    {"Digit4", 0x04, 0x46},
    {"Digit5", 0x05, 0x47},
    {"Digit9", 0x09, 0x44},
    {"Digit0", 0x0A, 0x4E},
    {"KeyA", 0x1D, 0x1D},
    {"Space", 0x34, 0x34},
    {"ArrowDown", 0x3D, 0x3D},
    {"F1", 0x62, 0x62},
    {"F10", 0x6B, 0x6B},
    {"ControlLeft", 0x74, 0x74},
    {"F11", -1, -1},
    {"F12", -1, -1},
    {"AltLeft", -1, -1},
    {"MetaLeft", -1, -1},
    {"NumLock", -1, -1},
    {"", -1, -1},
    {"digit1", -1, -1}, // the names are exact
};

TEST(PageKeys, EachKeySendsItsCodeInBothMaps) {
  for (const KeyCase& k : Keys) {
    for (auto [map, want] : {std::pair{PageKeyMap::Strict, k.strict},
                             std::pair{PageKeyMap::DigitsAsKeypad, k.default_}}) {
      std::optional<std::uint8_t> got = PageKeyCode(k.code, map);
      if (want < 0) {
        EXPECT_FALSE(got) << k.code;
      } else {
        ASSERT_TRUE(got) << k.code;
        EXPECT_EQ(*got, want) << k.code;
      }
    }
  }
}

std::string Listed;
void Collect(const char* code, std::uint8_t make) {
  Listed += std::string(code) + "=" + std::to_string(make) + ";";
}

TEST(PageKeys, TheListHandedToThePageIsTheMap) {
  Listed.clear();
  host::ForEachPageKey(PageKeyMap::DigitsAsKeypad, &Collect);
  for (const KeyCase& k : Keys) {
    std::string entry = std::string(k.code) + "=" + std::to_string(k.default_) + ";";
    EXPECT_EQ(Listed.find(entry) != std::string::npos, k.default_ >= 0) << entry;
  }
}

} // namespace
