// A machine of the test's own with the test thread as its program, the DOS console on it, and
// the game's globals back at their load values.
#pragma once

#include "dos/console.h"
#include "dos/dos_console.h"
#include "pc98/machine.h"
#include "pc98/text_cells.h"
#include "quiz/graphics.h"
#include "quiz/keyboard.h"
#include "support/machine_state.h"
#include "support/temp_dir.h"
#include "text/utf8.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

using testing_support::State;

class MachineTest : public ::testing::Test {
protected:
  void SetUp() override {
    pc98::SetCurrentMachine(&m);
    console.Start();
    dos::SetConsole(&console);
    Key = 0;
    Hooked = false;
    DrawPage = 0;
    ShowPage = 0;
    SetPlanes();
  }

  void TearDown() override {
    dos::SetConsole(nullptr);
    pc98::SetCurrentMachine(nullptr);
  }

  // Lets the machine deliver what has been posted.
  void Deliver() { pc98::WaitForInterrupt(); }

  // One screen row (1-based) as UTF-8, trailing blanks dropped.
  std::string Row(int row) {
    char sjis[pc98::TextColumns * 2 + 1];
    pc98::CellsToSjis(&State(m)->text.chars[(row - 1) * pc98::TextColumns], pc98::TextColumns, sjis,
                      sizeof sjis);
    std::string s = text::SjisToUtf8(sjis);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  std::uint8_t Attr(int column, int row) {
    return State(m)->text.attrs[(row - 1) * pc98::TextColumns + (column - 1)];
  }

  std::uint8_t& PlaneByte(int plane, int offset) {
    return State(m)->graphics.planes[0][plane][offset];
  }

  pc98::Machine m{pc98::ClockKind::Virtual};
  dos::MachineConsole console{m};
};

// A fresh directory of the test's own, made current while the test runs (the game opens its
// files by relative name).
class ScratchDir {
public:
  ScratchDir() : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.Path());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }
  std::string Path() const { return dir_.Path().string(); }

private:
  std::filesystem::path old_;
  testing_support::TempDir dir_;
};
