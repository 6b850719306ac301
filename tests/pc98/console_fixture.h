// A machine of the test's own with the console library in its start state: text mode set, the
// function-key line hidden (as the game runs), the whole screen as the window.
#pragma once

#include "pc98/conio.h"
#include "pc98/machine.h"
#include "pc98/text_cells.h"
#include "support/machine_state.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

using testing_support::State;

class ConsoleTest : public ::testing::Test {
protected:
  ConsoleTest() {
    pc98::SetCurrentMachine(&m);
    State(m)->reserved_rows = 0;
    SetTextMode(0);
  }
  ~ConsoleTest() override { pc98::SetCurrentMachine(nullptr); }

  // Positions are 1-based screen columns and rows.
  std::uint16_t Char(int x, int y) const { return State(m)->text.chars[(y - 1) * 80 + (x - 1)]; }
  std::uint8_t Attr(int x, int y) const { return State(m)->text.attrs[(y - 1) * 80 + (x - 1)]; }

  // A screen row read back as Shift-JIS, trailing blanks dropped.
  std::string Row(int y) const {
    char out[200];
    int n = pc98::CellsToSjis(&State(m)->text.chars[(y - 1) * 80], 80, out, sizeof out);
    std::string s(out, n);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  // Cursor in screen positions.
  int CursorX() const { return State(m)->cursor.x + 1; }
  int CursorY() const { return State(m)->cursor.y + 1; }

  pc98::Machine m;
};
