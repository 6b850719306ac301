// Palette, mode and unknown ports, the display BIOS and the DOS vector calls.
#include "dos/vectors.h"
#include "pc98/machine.h"
#include "support/machine_state.h"

#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

using testing_support::State;

namespace {

using pc98::Machine;

// Ports, interrupts and vector calls are free functions that act on the current machine, so each
// test's own machine has to be made current before any of them runs.
class MachinePortsTest : public ::testing::Test {
protected:
  // Members are constructed before this body runs, so the registered address is that of a finished
  // machine.
  MachinePortsTest() { pc98::SetCurrentMachine(&m); }

  // Only AH and CH are set here; AH selects the function, and CH matters just to calls that take
  // an argument, such as 0x42.
  static void Bios(std::uint8_t ah, std::uint8_t ch = 0) {
    pc98::Regs r;
    r.ah = ah;
    r.ch = ch;
    pc98::int86(0x18, r);
  }

  // The graphics state a port or BIOS call could have changed, compared field by field.
  static void ExpectSameGraphics(const pc98::GraphicsLayer& a, const pc98::GraphicsLayer& b) {
    // The sizes are those of whole arrays, so a stray write to either page or any plane shows up,
    // though a failure doesn't say where.
    EXPECT_EQ(std::memcmp(a.planes, b.planes, sizeof a.planes), 0);
    EXPECT_EQ(std::memcmp(a.palette, b.palette, sizeof a.palette), 0);
    EXPECT_EQ(std::memcmp(a.tiles, b.tiles, sizeof a.tiles), 0);
    EXPECT_EQ(a.palette_index, b.palette_index);
    EXPECT_EQ(a.display_on, b.display_on);
    EXPECT_EQ(a.analog16, b.analog16);
    EXPECT_EQ(a.area, b.area);
    EXPECT_EQ(a.show_page, b.show_page);
    EXPECT_EQ(a.access_page, b.access_page);
    EXPECT_EQ(a.grcg, b.grcg);
    EXPECT_EQ(a.grcg_disable, b.grcg_disable);
    EXPECT_EQ(a.tile_next, b.tile_next);
  }

  Machine m;
};

TEST_F(MachinePortsTest, PaletteTakesIndexThenGreenRedBlue) {
  // The index stays selected, so the three level writes that follow all land in entry 1.
  pc98::outp(0xA8, 1);
  pc98::outp(0xAA, 0x3);
  pc98::outp(0xAC, 0x5);
  pc98::outp(0xAE, 0xF7); // only the low four bits are a level
  pc98::outp(0xA8, 0x1F); // the index too: this is entry 15
  pc98::outp(0xAC, 0xA);
  EXPECT_EQ(State(m)->graphics.palette[1][0], 0x3);
  EXPECT_EQ(State(m)->graphics.palette[1][1], 0x5);
  EXPECT_EQ(State(m)->graphics.palette[1][2], 0x7);
  EXPECT_EQ(State(m)->graphics.palette[15][1], 0xA);
  EXPECT_EQ(State(m)->graphics.palette[0][1], 0x0);
}

TEST_F(MachinePortsTest, ModeFlipFlopSetsAnalogModeOnly) {
  pc98::outp(0x6A, 0x01);
  EXPECT_TRUE(State(m)->graphics.analog16);
  pc98::outp(0x6A, 0x07); // another flip-flop of the same port
  EXPECT_TRUE(State(m)->graphics.analog16);
  pc98::outp(0x6A, 0x00);
  EXPECT_FALSE(State(m)->graphics.analog16);
  // The port is known even when the value selects another flip-flop, so 0x07 must not be counted
  // either.
  EXPECT_EQ(State(m)->unknown_port_writes, 0u);
}

TEST_F(MachinePortsTest, UnknownPortsReadFFIgnoreWritesAndAreCounted) {
  // Some of these sit right beside ports that do answer, such as 0xA5 after 0xA4 and 0x7D after
  // 0x7C, so decoding has to be exact.
  const std::uint16_t ports[] = {0x02, 0x41, 0x60, 0x68, 0xA0, 0xA5, 0x7D, 0xFFFF};
  // Never made current, so the port calls can't reach it and it keeps its power-on state for the
  // comparison.
  auto reference = std::make_unique<Machine>();
  for (std::uint16_t port : ports) pc98::outp(port, 0x5A);
  EXPECT_EQ(State(m)->unknown_port_writes, std::size(ports));
  // Reads of write-only ports count as well: nothing answers there.
  const std::uint16_t reads[] = {0x00, 0x02, 0x6A, 0x7C, 0xA4, 0xA8, 0xAA};
  for (std::uint16_t port : reads) EXPECT_EQ(pc98::inp(port), 0xFF) << std::hex << port;
  EXPECT_EQ(State(m)->unknown_port_reads, std::size(reads));
  ExpectSameGraphics(State(m)->graphics, State(*reference)->graphics);
  EXPECT_EQ(State(m)->usart.status, State(*reference)->usart.status);
}

TEST_F(MachinePortsTest, GraphicsDisplayCallsLeaveMemoryAlone) {
  // Stored directly in the plane, so that a display call which cleared memory would be noticed at
  // the end.
  State(m)->graphics.planes[0][0][0] = 0x12;
  Bios(0x42, 0xC0);
  EXPECT_EQ(State(m)->graphics.area, 0xC0);
  Bios(0x40);
  EXPECT_TRUE(State(m)->graphics.display_on);
  Bios(0x41);
  EXPECT_FALSE(State(m)->graphics.display_on);
  EXPECT_EQ(State(m)->graphics.planes[0][0][0], 0x12);
}

TEST_F(MachinePortsTest, OtherBiosCallsAndInterruptsDoNothing) {
  auto reference = std::make_unique<Machine>();
  // Both machines get the same non-zero cell; a call that cleared the text would make them differ.
  State(m)->text.chars[0] = State(*reference)->text.chars[0] = 0x41;
  const std::uint8_t functions[] = {0x00, 0x0A, 0x0C, 0x0D, 0x16, 0xFF};
  // CH is 0xFF so that a function wrongly taking it as an argument would leave a trace.
  for (std::uint8_t ah : functions) Bios(ah, 0xFF);
  pc98::Regs r;
  // The same AH turns the display on through INT 18h, so only the interrupt number keeps it off
  // here.
  r.ah = 0x40;
  pc98::int86(0x21, r); // only INT 18h is answered
  EXPECT_FALSE(State(m)->graphics.display_on);
  EXPECT_EQ(
      std::memcmp(State(m)->text.chars, State(*reference)->text.chars, sizeof State(m)->text.chars),
      0);
  ExpectSameGraphics(State(m)->graphics, State(*reference)->graphics);
}

TEST_F(MachinePortsTest, KeyboardResetEmptiesBufferAndClearsErrors) {
  State(m)->key_buffer.words[0] = 0x1C0D;
  State(m)->key_buffer.count = 1;
  // OR leaves the other status bits as they were, including transmit ready, which is checked
  // below.
  State(m)->usart.status |= pc98::UsartRxReady | pc98::UsartParityError | pc98::UsartFramingError;
  Bios(0x03);
  EXPECT_EQ(State(m)->key_buffer.count, 0);
  EXPECT_EQ(State(m)->key_buffer.words[0], 0);
  EXPECT_EQ(State(m)->usart.status & (pc98::UsartErrors | pc98::UsartRxReady), 0);
  // Zeroing the whole status byte would fail here: the reset may drop only the receive and error
  // bits.
  EXPECT_EQ(State(m)->usart.status & pc98::UsartTxReady, pc98::UsartTxReady);
}

// Only its address matters here; no interrupt is raised.
void ProgramHandler() {}

TEST_F(MachinePortsTest, VectorsSavedAndRestoredThroughDos) {
  pc98::InterruptHandler saved = dos::getvect(0x09);
  EXPECT_EQ(saved, &Machine::SystemKeyboardHandler);
  EXPECT_FALSE(m.KeyboardHooked());
  dos::setvect(0x09, ProgramHandler);
  EXPECT_EQ(State(m)->vectors[0x09], &ProgramHandler);
  EXPECT_TRUE(m.KeyboardHooked());
  dos::setvect(0x09, saved);
  // Being hooked depends on what vector 9 holds now, so putting the saved handler back undoes it.
  EXPECT_FALSE(m.KeyboardHooked());
  // Any vector, and a number out of range stays inside the table.
  dos::setvect(0xFF, ProgramHandler);
  EXPECT_EQ(dos::getvect(0xFF), &ProgramHandler);
  // Only the low eight bits count: 0x109 becomes 0x09.
  dos::setvect(0x109, ProgramHandler);
  EXPECT_EQ(dos::getvect(0x09), &ProgramHandler);
}

} // namespace
