// The checks every set gets, whatever it was read from: each record against the game's field
// and how the game shows it, and the set as a whole (title on the play screen, layout of each
// question screen, repeated questions and choices).
#pragma once

#include "tools/setkit/report.h"

#include <string>
#include <string_view>
#include <vector>

namespace setkit {

// One record as the author meant it.
struct Entry {
  std::string_view text; // plain Shift-JIS: bytes of the input, or of its set's `kept`
  // For each byte of text, the position shown in messages (1-based); empty: the bytes' own
  // positions, counted from 1.
  std::vector<int> where;
  // The line of the author's file that messages about the record name; 0: the record's own
  // number. A spreadsheet row holds five records on one line.
  int line = 0;
  // For each byte of text, its line when that differs from `line` (a cell over several lines);
  // empty: every byte is on `line`.
  std::vector<int> lines;
};

struct EntrySet {
  std::string_view file;
  std::string_view position_word = "byte"; // what `where` counts: "byte" or "column"
  std::string_view line_word = "line";     // what a message's number counts: "line" or "record"
  std::vector<Entry> entries;              // entries[i] is record i; at most the set's 252
  // The texts that are not bytes of the input as they stand, one after another: the room for
  // all of them is made before the first is written, so the entries' views stay good.
  std::string kept;
  // The entries' lines are those of a table's file, where 0 names no line (a text given on
  // the command line); otherwise 0 stands for the record's own number.
  bool own_lines = false;
};

void CheckEntries(const EntrySet& set, Report& report);

} // namespace setkit
