/*
 * Reads the dumps of three terminals into one grid of cells and checks that grid against what the
 * machine holds. Each reader splits its dump into lines, turns them into cells, and pads or cuts
 * the rows to the terminal's width. The machine's side comes from text memory or from a text dump,
 * as 25 rows of 80. Differences then walks the machine's cells, asks the host's glyph functions
 * for the terminal form of each, and reports where the capture disagrees.
 */
#include "cell_capture.h"

#include "host/char_width.h"
#include "host/screen_text.h"
#include "host/terminal_text.h"
#include "text/utf8.h"

#include <sstream>

namespace testing_terminal {
namespace {

// A newline ends a line and is dropped, so a final one adds no row, while an empty line stays as a
// row: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

// The lead byte tells how many bytes follow and how many of its own bits count. E2 94 80: two
// follow, E2h & 0Fh = 2, then 2 << 6 | 14h = 94h, then 94h << 6 | 0 = U+2500.
std::vector<char32_t> Decode(const std::string& utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = more ? b & (0x3F >> more) : b;
    // The second test keeps a sequence cut short by the end of the line from being read past it.
    for (int k = 1; k <= more && i + k < utf8.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(cp);
    i += more + 1;
  }
  return out;
}

// Control characters appear by number alone, so they cannot break up the message: 0 gives ''
// (U+0), A gives 'A' (U+41).
std::string Name(char32_t cp) {
  std::string s;
  if (cp >= 0x20) text::AppendUtf8(cp, s);
  std::ostringstream hex;
  hex << "U+" << std::hex << static_cast<unsigned>(cp);
  return "'" + s + "' (" + hex.str() + ")";
}

} // namespace

// The dump does not say which characters are wide, so the width is worked out here; `ambiguous`
// must be the one the terminal ran with, or the columns after such a character shift.
CapturedScreen FromText(const std::string& text, int columns, int ambiguous) {
  CapturedScreen screen;
  for (const std::string& line : Lines(text)) {
    std::vector<CapturedCell> row;
    for (char32_t cp : Decode(line)) {
      int width = host::TerminalColumns(cp, ambiguous);
      if (width == 0 && !row.empty()) {
        row.back().mark = cp;
        continue;
      }
      row.push_back({cp});
      if (width == 2) row.push_back({0, 0, true});
    }
    // New cells are blanks, which restores trailing spaces missing from the dump.
    row.resize(static_cast<std::size_t>(columns));
    screen.rows.push_back(row);
  }
  return screen;
}

CapturedScreen FromXtermPrint(const std::string& text, int columns) {
  CapturedScreen screen;
  for (const std::string& line : Lines(text)) {
    std::vector<CapturedCell> row;
    for (char32_t cp : Decode(line)) {
      if (cp == 0xFFFF) {
        row.push_back({0, 0, true});
      } else if (host::IsCombiningMark(cp) && !row.empty()) {
        row.back().mark = cp;
      } else {
        row.push_back({cp});
      }
    }
    row.resize(static_cast<std::size_t>(columns));
    screen.rows.push_back(row);
  }
  return screen;
}

CapturedScreen FromScreenHardcopy(const std::string& bytes, int columns) {
  CapturedScreen screen;
  screen.low_bytes = true;
  for (const std::string& line : Lines(bytes)) {
    std::vector<CapturedCell> row;
    for (char b : line) {
      // Plain char may be signed; without the cast, FFh would be -1 and not match.
      auto v = static_cast<unsigned char>(b);
      row.push_back(v == 0xFF ? CapturedCell{0, 0, true} : CapturedCell{v});
    }
    row.resize(static_cast<std::size_t>(columns));
    screen.rows.push_back(row);
  }
  return screen;
}

MachineScreen FromTextMemory(const std::uint16_t chars[pc98::TextCells]) {
  MachineScreen screen;
  for (int r = 0; r < pc98::TextRows; ++r) {
    host::CellText cells[pc98::TextColumns];
    host::RowText(chars + r * pc98::TextColumns, cells);
    std::vector<MachineCell> row;
    for (const host::CellText& c : cells) row.push_back({c.cp, c.width});
    screen.push_back(row);
  }
  return screen;
}

MachineScreen FromTextDump(const std::string& dump) {
  MachineScreen screen;
  for (const std::string& line : Lines(dump)) {
    std::vector<MachineCell> row;
    for (char32_t cp : Decode(line)) {
      // Width goes by code alone: U+3042 takes two cells, U+FF71 one.
      bool wide = cp >= 0x80 && !(cp >= 0xFF61 && cp <= 0xFF9F) && cp != U'¥' && cp != U'‾';
      row.push_back({cp, wide ? 2 : 1});
      if (wide) row.push_back({0, 0});
    }
    row.resize(pc98::TextColumns);
    screen.push_back(row);
  }
  // Differences indexes the machine's grid without bounds checks, so a short dump must still fill
  // 25 rows.
  screen.resize(pc98::TextRows, std::vector<MachineCell>(pc98::TextColumns));
  return screen;
}

std::string Differences(const MachineScreen& machine, const CapturedScreen& shown, int ambiguous,
                        int top, int left) {
  std::ostringstream out;
  int found = 0;
  auto differ = [&](int r, int c, const std::string& what) {
    if (++found <= 8) out << "row " << r + 1 << ", column " << c + 1 << ": " << what << "\n";
  };
  auto same = [&](const CapturedCell& got, const host::TermGlyph& want) {
    if (got.right_half) return false;
    // Of a marked character only an index below 20h is known, so which mark it is goes unchecked.
    if (shown.low_bytes) return want.mark ? got.cp < 0x20 : got.cp == (want.cp & 0xFF);
    return got.cp == want.cp && got.mark == want.mark;
  };
  // An empty cell shows the graphics: a space, or the block that halves the cell.
  auto empty = [&](const CapturedCell& got) {
    char32_t block = ambiguous == 2 ? U'▐' : U'▀';
    return !got.right_half && got.mark == 0 &&
           (got.cp == U' ' || got.cp == (shown.low_bytes ? block & 0xFF : block));
  };
  auto at = [&](int r, int c) -> CapturedCell {
    // Places outside the capture read as blanks: text expected there is reported, empty cells
    // pass.
    if (top + r >= static_cast<int>(shown.rows.size())) return {};
    const std::vector<CapturedCell>& row = shown.rows[static_cast<std::size_t>(top + r)];
    return left + c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(left + c)]
                                                   : CapturedCell{};
  };
  auto describe = [&](const CapturedCell& got) {
    if (got.right_half) return std::string("the right half of a wide character");
    return Name(got.cp) + (got.mark ? " with " + Name(got.mark) : "");
  };
  for (int r = 0; r < pc98::TextRows; ++r) {
    for (int c = 0; c < pc98::TextColumns; ++c) {
      const MachineCell& m = machine[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // The right half was already checked along with its left one.
      if (m.width == 0) continue;
      if (m.width == 1) {
        host::TermGlyph want = host::NarrowGlyph(m.cp, ambiguous);
        CapturedCell got = at(r, c);
        bool ok = m.cp == U' ' ? empty(got) : same(got, want) || (want.cp == U' ' && empty(got));
        if (!ok) differ(r, c, "shows " + describe(got) + " for " + Name(m.cp));
        continue;
      }
      host::WideGlyphs want = host::WideGlyph(m.cp == U'\u3000' ? U' ' : m.cp, ambiguous);
      CapturedCell first = at(r, c), second = at(r, c + 1);
      // One character over two columns needs its right half behind it; otherwise the two columns
      // hold separate glyphs, each checked alone.
      if (want.joined) {
        if (!same(first, want.left) || !second.right_half)
          differ(r, c,
                 "shows " + describe(first) + " then " + describe(second) + " for the wide " +
                     Name(m.cp));
        continue;
      }
      bool ok = (same(first, want.left) || (want.left.cp == U' ' && empty(first))) &&
                (same(second, want.right) || (want.right.cp == U' ' && empty(second)));
      if (!ok)
        differ(r, c,
               "shows " + describe(first) + " then " + describe(second) + " for " + Name(m.cp));
    }
  }
  if (found > 8) out << "and " << found - 8 << " more\n";
  return out.str();
}

} // namespace testing_terminal
