/*
 * Checks the three text forms of a screen snapshot: the plain text dump, the dump laid out for a
 * terminal, and the JSON state. Each test fills a fresh snapshot cell by cell, dumps it and
 * compares the strings. The two row dumps are split into lines first, while the JSON is searched
 * for keys and fragments.
 */
#include "host/dumps.h"
#include "pc98/text_cells.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

// A newline at the very end adds no extra entry and empty rows stay as empty strings, so the
// result can be counted against the 25 screen rows.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Dumps : public ::testing::Test {
protected:
  void SetUp() override { s_ = std::make_unique<pc98::ScreenSnapshot>(); }
  void Put(int column, int row, std::uint16_t word) {
    s_->chars[row * pc98::TextColumns + column] = word;
  }
  // A two-cell character must not start in column 79, since its right half would land in column 0
  // of the next row.
  void PutJis(int column, int row, std::uint16_t jis) {
    pc98::CellPair c = pc98::JisCells(jis);
    Put(column, row, c.left);
    if (c.width == 2) Put(column + 1, row, c.right);
  }
  std::unique_ptr<pc98::ScreenSnapshot> s_;
};

TEST_F(Dumps, TextShowsEachCharacterOnceAndStrayHalvesAsSpaces) {
  Put(0, 0, 'A');
  PutJis(1, 0, 0x467C);                    // 日, two cells
  PutJis(3, 0, 0x2C24);                    // NEC row 12 box piece, two cells
  PutJis(5, 0, 0x2941);                    // NEC row 9 'A', one cell
  Put(6, 0, pc98::JisCells(0x467C).right); // a right half alone
  Put(7, 0, 'B');
  Put(8, 0, pc98::JisCells(0x467C).left); // a left half without its partner
  Put(9, 0, 'C');
  Put(79, 1, pc98::JisCells(0x467C).left); // a left half in the last column
  Put(70, 2, 0x98);                        // ANK graphic: a box corner
  Put(10, 3, 'x');                         // trailing spaces go
  std::vector<std::string> lines = Lines(host::TextDump(*s_));
  ASSERT_EQ(lines.size(), 25u);
  // Ten cells give eight characters: each full pair shrinks to one, while the lone halves in
  // columns 6 and 8 keep their places as spaces.
  EXPECT_EQ(lines[0], "A日─A B C");
  // The stray half in column 79 becomes a space too, and then goes with the other trailing spaces.
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], std::string(70, ' ') + "┌");
  EXPECT_EQ(lines[3], "          x");
}

TEST_F(Dumps, TerminalLaysTheRowsOutForTheTerminalsWidth) {
  PutJis(0, 0, 0x2C30); // ┌ of NEC row 12, two cells
  PutJis(2, 0, 0x2D21); // ①, two cells
  PutJis(4, 0, 0x2A66); // ガ, one cell
  Put(5, 0, 0xF2);      // ANK 年
  Put(6, 0, 0x95);      // ANK ─
  Put(7, 0, 'x');
  // The second argument is how many columns the terminal gives characters such as ┌ and ①. At 1
  // they are padded to fill two cells; at 2 they fill them alone, and the one-cell ─ must become a
  // plain hyphen. Either way x stays in column 7.
  std::vector<std::string> narrow = Lines(host::TerminalDump(*s_, 1));
  std::vector<std::string> wide = Lines(host::TerminalDump(*s_, 2));
  ASSERT_EQ(narrow.size(), 25u);
  ASSERT_EQ(wide.size(), 25u);
  EXPECT_EQ(narrow[0], "┌─① ｶ\u3099Y─x");
  EXPECT_EQ(wide[0], "┌①ｶ\u3099Y-x");
  EXPECT_EQ(Lines(host::TextDump(*s_))[0], "┌①ガ年─x") << "the text dump keeps its form";
}

TEST_F(Dumps, StateHasTheKeysInOrderAndTheMachinesValues) {
  s_->time_ms = 1234;
  s_->exited = false;
  s_->status = 9; // not shown while running
  Put(0, 0, '"');
  Put(1, 0, 0xFC); // the ANK backslash (5Ch shows a yen sign)
  s_->attrs[0] = 0xE1;
  s_->attrs[79] = 0x45;
  s_->cursor = {4, 2, false, 2};
  s_->console = {2, 3, 79, 24, 7};
  s_->palette[15][0] = 1, s_->palette[15][1] = 2, s_->palette[15][2] = 3;
  s_->grcg = pc98::GrcgMode::Rmw;
  s_->keyboard_hooked = true;
  s_->fkey_line = false;
  std::string json = host::StateJson(*s_);

  const char* keys[] = {"time_ms",   "exited",          "status",  "text",
                        "attr",      "cursor",          "window",  "graphics_on",
                        "fkey_line", "keyboard_hooked", "palette", "grcg"};
  std::size_t at = 0;
  for (const char* key : keys) {
    std::size_t found = json.find(std::string("\n  \"") + key + "\": ", at);
    // Each search starts at the key before, so a key out of order is not found. The newline and
    // two spaces keep nested keys from matching.
    ASSERT_NE(found, std::string::npos) << key << " in order in\n" << json;
    at = found;
  }
  // The cursor is written counting from 1, so (4, 2) becomes 5 and 3, while the window's numbers
  // are written as stored. The attributes E1h and 45h appear as 225 and 69, at the two ends of the
  // first row.
  for (const char* part : {"\"time_ms\": 1234,", "\"exited\": false,", "\"status\": null,",
                           "    \"\\\"\\\\\",", "[225,0,", ",0,69]",
                           "\"cursor\": {\"x\": 5, \"y\": 3, \"visible\": false, \"shape\": "
                           "\"underline\"}",
                           "\"window\": {\"left\": 2, \"top\": 3, \"right\": 79, \"bottom\": 24}",
                           "\"fkey_line\": false,", "\"keyboard_hooked\": true,",
                           "[0, 0, 0], [1, 2, 3]]", "\"grcg\": \"rmw\""})
    EXPECT_NE(json.find(part), std::string::npos) << part << " in\n" << json;

  // The 9 set above shows only now: status stays null until the program has exited.
  s_->exited = true;
  EXPECT_NE(host::StateJson(*s_).find("\"status\": 9,"), std::string::npos);
}

} // namespace
