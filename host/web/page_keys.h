// The page's keys to PC-98 key codes, by key position: the browser's KeyboardEvent.code names
// the physical key, as a scancode does for the window, and the table is the window's
// (host/window/key_map.cpp) in those names. Keys the PC-98 does not have map to nothing and
// stay the browser's (F11, F12, the Alt and OS keys...).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

enum class PageKeyMap { DigitsAsKeypad, Strict };

// The make code of a key (the page sends it with the break bit when the key comes up).
std::optional<std::uint8_t> PageKeyCode(std::string_view code, PageKeyMap map);

// Every key the table knows, for handing it to the page once: calls `each` with the code's name
// and its make code.
void ForEachPageKey(PageKeyMap map, void (*each)(const char* code, std::uint8_t make));

} // namespace host
