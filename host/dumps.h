// What a headless run writes about the machine: the text screen, the state as JSON, the
// composed screen as PNG. Each is made from one snapshot and depends on nothing else, so the
// same run gives the same bytes.
#pragma once

#include "host/font.h"
#include "pc98/machine.h"

#include <string>

namespace host {

// 25 lines of UTF-8, each ended by a line feed: host/screen_text.h's RowUtf8 of every row.
std::string TextDump(const pc98::ScreenSnapshot& screen);

// One JSON object: time_ms, exited, status (null while running), text (the 25 rows as the
// text dump has them), attr (25 arrays of 80 attribute bytes), cursor {x, y (1-based), visible,
// shape ("block" or "underline")}, window {left, top, right, bottom}, graphics_on, fkey_line,
// keyboard_hooked, palette (16 arrays [green, red, blue], 0 to 15), grcg ("off", "tdw", "rmw").
std::string StateJson(const pc98::ScreenSnapshot& screen);

// Write the dumps to `path`; false with a message naming the file in `error`.
bool WriteTextDump(const std::string& path, const pc98::ScreenSnapshot& screen, std::string& error);

// 25 lines of UTF-8 as a terminal that gives ambiguous characters `ambiguous` columns shows the
// screen: host/terminal_text.h's RowTerminalUtf8 of every row.
std::string TerminalDump(const pc98::ScreenSnapshot& screen, int ambiguous);
bool WriteTerminalDump(const std::string& path, const pc98::ScreenSnapshot& screen, int ambiguous,
                       std::string& error);
bool WriteStateDump(const std::string& path, const pc98::ScreenSnapshot& screen,
                    std::string& error);
// The still picture: blinking text in its visible phase, no cursor.
bool WritePngDump(const std::string& path, const pc98::ScreenSnapshot& screen, const Font& font,
                  std::string& error);

} // namespace host
