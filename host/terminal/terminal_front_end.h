// The terminal front-end (PC98_FRONTEND=terminal; the default where no window can be opened
// and standard input and output are a terminal). It shows the machine's screen in the
// terminal's cells on the alternate screen (host/terminal/cell_frame.h), sends only what
// changed, and sleeps in poll() while nothing does: a waiting program costs no CPU, and only a
// shown cursor or blinking text wakes it, at the display's blink phases.
//
// Keys (host/terminal/terminal_keys.h) go to the machine as make codes; where the terminal
// reports releases (the keyboard protocol, asked for at the start) releases give the break
// codes, never sooner than pc98::TapHoldMs after the make code; else each key's break code
// follows its make code after pc98::TapHoldMs.
//
// Settings, from the environment:
//   COLORTERM    truecolor or 24bit: 24-bit colour; anything else: the 256-colour palette
//   PC98_KEYMAP  unset: the digits act as the keypad; strict: where the terminal reports the
//                keypad apart, the main-row digits send their own PC-98 codes
//   PC98_AMBIWIDTH  1 or 2: the columns the terminal gives East Asian ambiguous characters
//                (① → Greek, box pieces); unset: the terminal is asked at the start
//   PC98_TERMINAL_GRAPHICS  kitty or sixel: the graphics as an image dot for dot, in that
//                protocol (host/terminal/terminal_images.h); blocks: in half blocks, two dots a
//                cell; auto or unset: an image where the terminal says it can show one
//
// Exit status: the program's own (the game's is always 1); 130 when Ctrl+C ended it, as a
// shell reports a program ended by its interrupt key, so that a script can tell the two apart;
// 1 when the terminal cannot be taken over or goes away.
#pragma once

#include "common/exit_status.h"
#include "host/frontend.h"
#include "host/terminal/colours.h"

#include <cstdint>
#include <string>

namespace host::terminal {

inline constexpr const char* KeyMapVariable = "PC98_KEYMAP";
inline constexpr const char* AmbiguousWidthVariable = "PC98_AMBIWIDTH";
inline constexpr const char* GraphicsVariable = "PC98_TERMINAL_GRAPHICS";
inline constexpr int InterruptStatus = exit_status::Interrupted;

enum class TerminalGraphics : std::uint8_t { Auto, Kitty, Sixel, Blocks };

struct TerminalSettings {
  ColourDepth depth = ColourDepth::Palette256;
  bool strict_digits = false;
  int ambiguous = 0; // columns of an ambiguous character, 1 or 2; 0: measured at the start
  TerminalGraphics graphics = TerminalGraphics::Auto;
};

// nullptr for a variable that is unset. False, with the message for the user, for a keymap
// value that is not known.
bool ParseTerminalSettings(const char* colorterm, const char* keymap, TerminalSettings& settings,
                           std::string& error);
// PC98_AMBIWIDTH's value into `settings`; false, with the message, for a value not known.
bool ParseAmbiguousWidth(const char* ambiwidth, TerminalSettings& settings, std::string& error);
// PC98_TERMINAL_GRAPHICS's value into `settings`, the same way.
bool ParseTerminalGraphics(const char* graphics, TerminalSettings& settings, std::string& error);

class TerminalFrontEnd : public FrontEnd {
public:
  TerminalFrontEnd(std::string program, TerminalSettings settings, int in_fd, int out_fd);

  pc98::ClockKind Clock() const override { return pc98::ClockKind::Real; }
  int Run(pc98::Machine& machine, pc98::GuestEntry entry) override;

private:
  std::string program_;
  TerminalSettings settings_;
  int in_fd_, out_fd_;
};

} // namespace host::terminal
