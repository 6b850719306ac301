// A machine brought back to power-on is the machine just made: every piece of emulated state,
// the clock, the events not yet delivered and the screen's version.
#include "pc98/machine.h"
#include "support/machine_state.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using testing_support::State;

namespace {

using pc98::Machine;

void Scribble() {}

// Uses the machine the way a program does: text, both pages of the planes, palette, GRCG,
// display, cursor, the key buffer, a vector, the clock, and a key still to come.
void Dirty(Machine& m) {
  pc98::MemRef(0xA000, 2) = 0x41;
  pc98::MemRef(0xA200, 2) = 0x45;
  pc98::outp(0xA6, 1);
  pc98::MemRef(0xB800, 7) = 0x5A;
  pc98::outp(0xA4, 1);
  pc98::outp(0x6A, 1);
  pc98::outp(0xA8, 3);
  pc98::outp(0xAA, 9);
  pc98::outp(0x7C, 0xC0);
  pc98::outp(0x7E, 0xFF);
  pc98::outp(0x99, 1); // a port nobody answers
  pc98::Regs r;
  r.ah = 0x40;
  pc98::int86(0x18, r);
  m.PostKey(0x1C, pc98::KeyEdge::Make, 5);
  m.SleepMs(50);
  m.PostKey(0x1D, pc98::KeyEdge::Make, 1000);
  {
    auto s = State(m);
    s->cursor = pc98::CrtCursor{7, 9, false, 2};
    s->console.attr = 0x45;
    s->reserved_rows = 0;
    s->vectors[0x09] = &Scribble;
  }
}

void ExpectSameState(Machine& got, Machine& want) {
  auto g = State(got);
  auto w = State(want);
  const pc98::MachineState &a = *g, &b = *w;
  EXPECT_EQ(std::memcmp(a.text.chars, b.text.chars, sizeof a.text.chars), 0);
  EXPECT_EQ(std::memcmp(a.text.attrs, b.text.attrs, sizeof a.text.attrs), 0);
  EXPECT_EQ(std::memcmp(a.graphics.planes, b.graphics.planes, sizeof a.graphics.planes), 0);
  EXPECT_EQ(std::memcmp(a.graphics.palette, b.graphics.palette, sizeof a.graphics.palette), 0);
  EXPECT_EQ(std::memcmp(a.graphics.tiles, b.graphics.tiles, sizeof a.graphics.tiles), 0);
  EXPECT_EQ(a.graphics.palette_index, b.graphics.palette_index);
  EXPECT_EQ(a.graphics.display_on, b.graphics.display_on);
  EXPECT_EQ(a.graphics.analog16, b.graphics.analog16);
  EXPECT_EQ(a.graphics.show_page, b.graphics.show_page);
  EXPECT_EQ(a.graphics.access_page, b.graphics.access_page);
  EXPECT_EQ(a.graphics.grcg, b.graphics.grcg);
  EXPECT_EQ(a.graphics.grcg_disable, b.graphics.grcg_disable);
  EXPECT_EQ(a.graphics.tile_next, b.graphics.tile_next);
  EXPECT_EQ(a.usart.data, b.usart.data);
  EXPECT_EQ(a.usart.status, b.usart.status);
  EXPECT_EQ(a.pic.irq1_in_service, b.pic.irq1_in_service);
  EXPECT_EQ(a.pic.eoi_count, b.pic.eoi_count);
  EXPECT_EQ(a.cursor.x, b.cursor.x);
  EXPECT_EQ(a.cursor.y, b.cursor.y);
  EXPECT_EQ(a.cursor.visible, b.cursor.visible);
  EXPECT_EQ(a.cursor.shape, b.cursor.shape);
  EXPECT_EQ(a.console.attr, b.console.attr);
  EXPECT_EQ(a.key_buffer.count, b.key_buffer.count);
  EXPECT_EQ(a.key_buffer.head, b.key_buffer.head);
  EXPECT_EQ(std::memcmp(a.vectors, b.vectors, sizeof a.vectors), 0);
  EXPECT_EQ(a.reserved_rows, b.reserved_rows);
  EXPECT_EQ(a.unknown_port_writes, b.unknown_port_writes);
  EXPECT_EQ(a.screen_version, b.screen_version);
}

TEST(MachineReset, IsTheMachineJustMade) {
  Machine fresh, reset;
  pc98::SetCurrentMachine(&reset);
  Dirty(reset);
  ASSERT_NE(State(reset)->screen_version, 0u);
  reset.Reset();
  pc98::SetCurrentMachine(&reset); // the current machine stays set across a reset
  ExpectSameState(reset, fresh);
  EXPECT_EQ(reset.NowMs(), 0);
  EXPECT_FALSE(reset.KeyboardHooked());
  EXPECT_FALSE(reset.Exited());

  auto a = std::make_unique<pc98::ScreenSnapshot>();
  auto b = std::make_unique<pc98::ScreenSnapshot>();
  reset.Snapshot(*a);
  fresh.Snapshot(*b);
  EXPECT_EQ(std::memcmp(a->planes, b->planes, sizeof a->planes), 0);
  EXPECT_EQ(std::memcmp(a->chars, b->chars, sizeof a->chars), 0);
  EXPECT_EQ(a->time_ms, b->time_ms);
  EXPECT_EQ(a->fkey_line, b->fkey_line);
  EXPECT_EQ(a->graphics_on, b->graphics_on);

  // The key posted for later was forgotten with the rest.
  reset.SleepMs(2000);
  EXPECT_EQ(State(reset)->key_buffer.count, 0);
  EXPECT_EQ(State(reset)->usart.status & pc98::UsartRxReady, 0);
  pc98::SetCurrentMachine(nullptr);
}

TEST(MachineReset, ATerminatedMachineRunsAgain) {
  Machine m;
  pc98::SetCurrentMachine(&m);
  m.Terminate(3);
  EXPECT_THROW(m.Touch(), pc98::ProgramExit);
  m.Reset();
  EXPECT_NO_THROW(m.Touch());
  EXPECT_FALSE(m.Exited());
  pc98::SetCurrentMachine(nullptr);
}

} // namespace
