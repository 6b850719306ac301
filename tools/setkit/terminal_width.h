// How many columns the terminal that standard output goes to gives East Asian ambiguous
// characters (① → Greek, box pieces), for a text preview that lines up in it.
#pragma once

namespace setkit {

inline constexpr const char* AmbiguousWidthVariable = "PC98_AMBIWIDTH";

// PC98_AMBIWIDTH when it is 1 or 2; else, when standard input and output are a terminal, what
// the terminal answers when asked (1 if it does not); else 0: no terminal to line up in.
int OutputAmbiguousWidth();

// Writes one ambiguous character at the start of the line, asks the terminal where the cursor
// went and wipes the line again: 1 or 2, and 1 when no answer comes within a moment.
int AskAmbiguousWidth(int in_fd, int out_fd);

} // namespace setkit
