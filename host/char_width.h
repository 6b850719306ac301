// How many columns a terminal gives a character. Terminals agree on ASCII, half-width katakana
// and the wide East Asian ranges; characters of "ambiguous" width (Greek, Cyrillic, circled
// numbers, arrows, box and block pieces...) take one column in most terminals and two in those
// set up for East Asian text. Which of the two a terminal does is measured or set
// (`ambiguous`, 1 or 2); everything else here is Unicode's East Asian Width.
#pragma once

namespace host {

// 0 for a combining mark, which joins the character before it; else 1 or 2.
int TerminalColumns(char32_t cp, int ambiguous);

bool IsAmbiguousWidth(char32_t cp);
bool IsCombiningMark(char32_t cp);

} // namespace host
