/*
 * Drives RealTerminal through pipes and a pseudo-terminal and reads back what comes out at the
 * other end. The pipe tests cover output, raw or decoded from Shift-JIS to UTF-8, and what happens
 * when there is no terminal behind the descriptors. The pseudo-terminal test types keys from a
 * second thread while GetKey waits, then checks that the modes are as they were.
 */
#include "host/real_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Polls with a zero timeout before each read, so it returns an empty string instead of blocking
// when nothing is there. The tests call it after the writes are done.
std::string ReadAvailable(int fd) {
  std::string out;
  char chunk[256];
  pollfd p = {fd, POLLIN, 0};
  while (poll(&p, 1, 0) == 1) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    out.append(chunk, static_cast<size_t>(n));
  }
  return out;
}

// Keeps both ends open until the test is over, so an empty pipe looks idle and not closed.
struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  int Read() const { return fds[0]; }
  int Write() const { return fds[1]; }
};

TEST(RealTerminal, WritesBytesAsTheyAreWhenNotDecoding) {
  Pipe out;
  {
    // Two writes cut a character in half; without decoding the bytes must pass straight through.
    host::RealTerminal terminal(out.Write(), out.Read(), false);
    terminal.Write("\x96\xe2", 1);
    terminal.Write("\xe2\n", 2);
  }
  EXPECT_EQ(ReadAvailable(out.Read()), "\x96\xe2\n");
}

TEST(RealTerminal, DecodesShiftJisSplitAcrossWrites) {
  struct {
    const char* what;
    std::vector<std::string> writes;
    std::string utf8;
  } cases[] = {
      {"whole characters", {"\x96\xe2\x91\xe8\n"}, "\xE5\x95\x8F\xE9\xA1\x8C\n"},
      {"lead byte at the end of a write", {"\x96", "\xe2\x91", "\xe8"}, "\xE5\x95\x8F\xE9\xA1\x8C"},
      {"a trail byte that looks like a lead byte",
       {"\x82\x9f", "A"},
       "\xE3\x81\x81"
       "A"},
      {"a held lead byte without its trail", {"\x96", "\n"}, "\xEF\xBF\xBD\n"},
      {"a lead byte the program never completes", {"ok\x96"}, "ok\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe out;
    {
      // The inner block destroys the terminal before the pipe is read, so a lead byte still held
      // at the end, as in "ok\x96", has had its last chance to come out as U+FFFD.
      host::RealTerminal terminal(out.Write(), out.Read(), true);
      for (const std::string& w : c.writes) terminal.Write(w.data(), static_cast<int>(w.size()));
    }
    EXPECT_EQ(ReadAvailable(out.Read()), c.utf8);
  }
}

TEST(RealTerminal, NoTerminalNoClearAndNoWait) {
  // Nothing is written to `in` and its write end stays open, so a plain blocking read would hang
  // here.
  Pipe out, in;
  host::RealTerminal terminal(out.Write(), in.Read(), false);
  terminal.Clear();
  EXPECT_EQ(ReadAvailable(out.Read()), "");
  EXPECT_EQ(terminal.GetKey(), -1); // returns although nothing was typed
}

TEST(RealTerminal, KeyFromTerminalWithoutEchoAndModesRestored) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before;
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  host::RealTerminal terminal(slave, slave, false);

  terminal.Clear();
  EXPECT_EQ(ReadAvailable(master), "\x1b[H\x1b[2J");

  struct {
    std::string typed;
    int key;
  } keys[] = {
      {"k", 'k'},
      {"\x1b[A", 0x1B}, // a cursor key: one key, no bytes left over
      {"\x03", 3},      // Ctrl+C is a key, not a signal, while waiting
  };
  for (const auto& k : keys) {
    // Typed once the terminal waits with echo off, as a user types it.
    std::thread typist([&] {
      // Typing before echo is off would put the key on the master side and fail the last checks;
      // an early Ctrl+C could also act as a signal.
      termios now;
      while (tcgetattr(slave, &now) == 0 && (now.c_lflag & ECHO)) std::this_thread::yield();
      EXPECT_EQ(write(master, k.typed.data(), k.typed.size()),
                static_cast<ssize_t>(k.typed.size()));
    });
    EXPECT_EQ(terminal.GetKey(), k.key);
    typist.join();
    termios after;
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
  }
  EXPECT_EQ(ReadAvailable(master), ""); // nothing echoed
  pollfd p = {slave, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0); // nothing left for the shell
  close(master);
  close(slave);
}

} // namespace
