// The script of a headless run: UTF-8 text, one command a line. A `#` at the start of a line or
// after white space starts a comment; blank lines are ignored; names are not case-sensitive.
//
//   run            let the program run until it waits for a key with nothing pending, or ends
//   wait MS        let it run for MS milliseconds of virtual time
//   down KEY       post KEY's make code now
//   up KEY         post KEY's break code now
//   tap KEY        down KEY now and up KEY 50 ms later
//   text FILE      write the text screen as UTF-8
//   terminal N FILE  write it as a terminal that gives ambiguous characters N columns (1 or 2)
//                  shows it (host/terminal_text.h)
//   state FILE     write the machine's state as JSON
//   png FILE       write the composed screen as a PNG
//
// KEY is a name (ESC, RETURN, SHIFT, CTRL, TAB, SPACE, BS, KP0-KP9, 0-9, A-Z, F1-F10, UP, DOWN,
// LEFT, RIGHT) or a raw PC-98 key code 0x00-0x7F. FILE is the rest of the line, or a name in
// double quotes (\" a quote, \\ a backslash), in which spaces and # are part of the name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class CommandKind : std::uint8_t { Run, Wait, Down, Up, Tap, Text, Terminal, State, Png };

struct ScriptCommand {
  CommandKind kind = CommandKind::Run;
  int line = 0;          // 1-based, for messages
  std::int64_t ms = 0;   // Wait
  std::uint8_t code = 0; // Down, Up, Tap: the make code
  std::string file;      // Text, Terminal, State, Png
  int ambiguous = 1;     // Terminal: the columns of an ambiguous character
};

struct ScriptError {
  int line = 0;
  std::string message;
};

inline constexpr std::int64_t MaxWaitMs = 1'000'000'000;

struct Script {
  std::vector<ScriptCommand> commands;
  bool NeedsFont() const; // a png command needs the glyphs
};

// Reads the whole script; false with every malformed line in `errors`.
bool ParseScript(std::string_view text, Script& script, std::vector<ScriptError>& errors);

// A key name or raw code to its PC-98 make code; false when it is neither.
bool ParseKey(std::string_view name, std::uint8_t& code);

// The name ParseKey takes for a make code (KP1, RETURN, A), or its raw form (0x5A) for a code
// with no name.
std::string KeyName(std::uint8_t code);

} // namespace host
