// How many columns a terminal gives a character, as far as that can be known without asking it.
// Terminals agree on ASCII, half-width katakana and the wide East Asian ranges; characters of
// "ambiguous" width (Greek, many symbols) take one column in most terminals and two in those set
// up for East Asian text, so a writer must not count on either. Box and block pieces are
// ambiguous too, but every terminal draws them one column wide unless told otherwise, and the
// frame and the picture are made of them: they count as one.
#pragma once

namespace host::terminal {

enum class Columns { One, Two, Unsure };

Columns TerminalColumns(char32_t cp);

} // namespace host::terminal
