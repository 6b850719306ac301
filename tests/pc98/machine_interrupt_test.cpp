// Keyboard bytes reaching the program: the 8251 latch, IRQ 1 through vector 09h with its end of
// interrupt, error flags, and the machine's own handler filling the key buffer. The test thread
// is the program here: events are delivered at its stand-in calls.
#include "dos/vectors.h"
#include "pc98/machine.h"
#include "support/machine_state.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using testing_support::State;

namespace {

using pc98::Machine;

constexpr std::uint16_t PortData = 0x41;
constexpr std::uint16_t PortStatus = 0x43;

// What the program's handlers saw, one entry per interrupt.
struct Seen {
  std::uint8_t status;
  std::uint8_t code;
  std::int64_t time_ms;
};
std::vector<Seen> Interrupts;

void Record() {
  std::uint8_t status = pc98::inp(PortStatus);
  std::uint8_t code = pc98::inp(PortData);
  Interrupts.push_back({status, code, pc98::CurrentMachine().NowMs()});
}

void HandlerWithEoi() {
  Record();
  pc98::outp(0x00, 0x20);
}

void HandlerWithoutEoi() {
  Record();
}

// Ends the interrupt first and makes calls afterwards: a byte due meanwhile must still wait.
void HandlerEoiFirst() {
  pc98::outp(0x00, 0x20);
  pc98::CurrentMachine().SleepMs(5);
  Record();
}

class MachineInterruptTest : public ::testing::Test {
protected:
  MachineInterruptTest() {
    pc98::SetCurrentMachine(&m);
    Interrupts.clear();
  }

  std::vector<std::uint8_t> Codes() const {
    std::vector<std::uint8_t> codes;
    for (const Seen& s : Interrupts) codes.push_back(s.code);
    return codes;
  }

  Machine m;
};

TEST_F(MachineInterruptTest, InstalledHandlerGetsEveryByteInOrder) {
  dos::setvect(0x09, HandlerWithEoi);
  m.PostKey(0x4B, pc98::KeyEdge::Make, 40);
  m.PostKey(0x70, pc98::KeyEdge::Make);
  m.PostKey(0x4B, pc98::KeyEdge::Break, 40); // same time as the first: posting order holds
  m.Touch();
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{0x70}));
  m.SleepMs(100);
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{0x70, 0x4B, 0xCB}));
  EXPECT_EQ(Interrupts[1].time_ms, 40) << "delivered at its time, inside the sleep";
  EXPECT_EQ(Interrupts[1].status & pc98::UsartRxReady, pc98::UsartRxReady);
  EXPECT_EQ(State(m)->pic.eoi_count, 3);
  EXPECT_FALSE(State(m)->pic.irq1_in_service);
  EXPECT_EQ(State(m)->usart.status & pc98::UsartRxReady, 0) << "reading 41h takes the byte";
}

TEST_F(MachineInterruptTest, WithoutEoiFurtherInterruptsWait) {
  dos::setvect(0x09, HandlerWithoutEoi);
  m.PostKey(0x1C, pc98::KeyEdge::Make);
  m.PostKey(0x1C, pc98::KeyEdge::Break);
  m.Touch();
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{0x1C}));
  EXPECT_TRUE(State(m)->pic.irq1_in_service);
  // The second byte is in the 8251 all the same, for a program that polls it.
  EXPECT_EQ(State(m)->usart.data, 0x9C);
  EXPECT_EQ(State(m)->usart.status & pc98::UsartRxReady, pc98::UsartRxReady);
  m.Touch();
  EXPECT_EQ(Interrupts.size(), 1u);
  // The request was kept: an end of interrupt from the program lets it in.
  pc98::outp(0x00, 0x20);
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{0x1C, 0x9C}));
}

TEST_F(MachineInterruptTest, NothingIsDeliveredInsideAHandler) {
  dos::setvect(0x09, HandlerEoiFirst);
  m.PostKey(0x4A, pc98::KeyEdge::Make);
  m.PostKey(0x4B, pc98::KeyEdge::Make, 2); // due while the first handler sleeps
  m.Touch();
  // The first handler read the byte that raised it; the second came after it returned.
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{0x4A, 0x4B}));
  ASSERT_EQ(Interrupts.size(), 2u);
  EXPECT_EQ(Interrupts[0].time_ms, 5);
  EXPECT_EQ(Interrupts[1].time_ms, 10);
}

TEST_F(MachineInterruptTest, ErrorFlagsStayUntilReset) {
  dos::setvect(0x09, HandlerWithEoi);
  m.PostKey(0x2A, pc98::KeyEdge::Make, -1, pc98::UsartParityError);
  m.PostKey(0x2B, pc98::KeyEdge::Make, 10);
  m.SleepMs(20);
  ASSERT_EQ(Interrupts.size(), 2u);
  EXPECT_EQ(Interrupts[0].status & pc98::UsartErrors, pc98::UsartParityError);
  EXPECT_EQ(Interrupts[1].status & pc98::UsartErrors, pc98::UsartParityError)
      << "a handler that sends no reset sees the flag on the next byte too";
  pc98::outp(PortStatus, 0x16);
  EXPECT_EQ(pc98::inp(PortStatus) & pc98::UsartErrors, 0);
  EXPECT_EQ(State(m)->usart.resets, 1);
  m.PostKey(0x2C, pc98::KeyEdge::Make, -1,
            pc98::UsartOverrunError | pc98::UsartFramingError | 0x01);
  m.Touch();
  EXPECT_EQ(Interrupts[2].status & pc98::UsartErrors,
            pc98::UsartOverrunError | pc98::UsartFramingError);
}

TEST_F(MachineInterruptTest, NullVectorRunsNothingAndKeepsTheRequest) {
  dos::setvect(0x09, nullptr);
  m.PostKey(0x10, pc98::KeyEdge::Make);
  m.Touch();
  EXPECT_FALSE(State(m)->pic.irq1_in_service);
  dos::setvect(0x09, HandlerWithEoi);
  m.Touch();
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{0x10}));
}

std::vector<std::uint16_t> BufferWords(const Machine& m) {
  std::vector<std::uint16_t> words;
  const pc98::KeyBuffer keys = State(m)->key_buffer;
  for (int i = 0; i < keys.count; ++i) words.push_back(keys.words[(keys.head + i) % 16]);
  return words;
}

TEST_F(MachineInterruptTest, SystemHandlerFillsTheKeyBuffer) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> codes;
    std::vector<std::uint16_t> words;
  };
  const Case cases[] = {
      {"letter, break dropped", {0x1D, 0x9D}, {0x1D61}},
      {"shifted letter and symbol", {0x70, 0x1D, 0x01, 0xF0, 0x1D}, {0x1D41, 0x0121, 0x1D61}},
      {"caps lock", {0x71, 0x1D, 0x70, 0x1E}, {0x1D41, 0x1E73}},
      {"ctrl letter", {0x74, 0x2B, 0xF4, 0x2B}, {0x2B03, 0x2B63}},
      {"control keys", {0x00, 0x1C, 0x0E, 0x0F, 0x34}, {0x001B, 0x1C0D, 0x0E08, 0x0F09, 0x3420}},
      {"keypad", {0x4A, 0x4E, 0x50, 0x40}, {0x4A31, 0x4E30, 0x502E, 0x402D}},
      {"keys without a character", {0x62, 0x3A, 0x60}, {0x6200, 0x3A00, 0x6000}},
      {"kana and grph give nothing", {0x72, 0x73, 0xF2, 0xF3}, {}},
  };
  for (const Case& c : cases) {
    pc98::Regs reset;
    reset.ah = 0x03;
    pc98::int86(0x18, reset);
    for (std::uint8_t code : c.codes) m.PostKey(pc98::MakeCode(code), pc98::EdgeOf(code));
    m.Touch();
    EXPECT_EQ(BufferWords(m), c.words) << c.what;
    EXPECT_FALSE(State(m)->pic.irq1_in_service) << c.what;
  }
}

TEST_F(MachineInterruptTest, SystemHandlerDropsErrorsAndOverflow) {
  m.PostKey(0x10, pc98::KeyEdge::Make, -1, pc98::UsartFramingError);
  m.PostKey(0x11, pc98::KeyEdge::Make);
  m.Touch();
  EXPECT_EQ(BufferWords(m), (std::vector<std::uint16_t>{0x1177}));
  EXPECT_EQ(State(m)->usart.status & pc98::UsartErrors, 0)
      << "it resets the error for the next byte";

  for (int i = 0; i < 20; ++i)
    m.PostKey(static_cast<std::uint8_t>(0x01 + i % 9), pc98::KeyEdge::Make);
  m.Touch();
  std::vector<std::uint16_t> words = BufferWords(m);
  ASSERT_EQ(words.size(), 16u);
  EXPECT_EQ(words[0], 0x1177);
  EXPECT_EQ(words[1], 0x0131);
  EXPECT_EQ(words[15], 0x0636) << "the keys that did not fit are lost, the earlier ones kept";
}

} // namespace
