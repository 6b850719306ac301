// The text preview's question to the terminal, on a pseudo-terminal of the test's own.
#include "tools/setkit/terminal_width.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <unistd.h>

namespace {

// The test plays the terminal on the master side, while the slave side is handed to the code as
// both its input and its output.
class AskedTerminal : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }
  std::string Sent() {
    std::string out;
    pollfd p{master_, POLLIN, 0};
    char buffer[256];
    // A zero timeout takes what has already arrived and stops, so an empty terminal does not block
    // the test.
    while (::poll(&p, 1, 0) > 0) {
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  int master_ = -1, slave_ = -1;
};

TEST_F(AskedTerminal, TheAnswerGivesTheWidth) {
  struct Case {
    const char* answer;
    int columns;
  };
  // The column reported after one character from column 1 tells its width: column 3 means two
  // cells, column 2 means one. No answer counts as one.
  for (const Case& c : {Case{"\x1b[7;3R", 2}, Case{"\x1b[7;2R", 1}, Case{"", 1}}) {
    // The answer is written before the question is asked, because the call below runs on this same
    // thread and nobody could reply during it.
    ASSERT_EQ(::write(master_, c.answer, std::char_traits<char>::length(c.answer)),
              static_cast<ssize_t>(std::char_traits<char>::length(c.answer)));
    EXPECT_EQ(setkit::AskAmbiguousWidth(slave_, slave_), c.columns) << "answer for " << c.columns;
    std::string sent = Sent();
    EXPECT_NE(sent.find("\xE2\x91\xA0\x1b[6n"), std::string::npos) << "asked after one ①";
    EXPECT_NE(sent.find("\r\x1b[K"), std::string::npos) << "the line wiped again";
  }
}

} // namespace
