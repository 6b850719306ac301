/*
 * Finds how many columns the terminal gives an ambiguous-width character: a valid setting in the
 * environment decides, otherwise the terminal is shown one and asked where its cursor stands.
 * Without a terminal at both ends the result is 0.
 */
#include "tools/setkit/terminal_width.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace setkit {
namespace {

constexpr int AnswerWaitMs = 300;

void WriteAll(int fd, const char* text) {
  for (std::size_t n = std::strlen(text); n > 0;) {
    ssize_t w = ::write(fd, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

} // namespace

int AskAmbiguousWidth(int in_fd, int out_fd) {
  termios saved{};
  if (::tcgetattr(in_fd, &saved) != 0) return 1;
  termios raw = saved;
  // The reply ends in R, not a line feed, so line mode would hold it back.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(in_fd, TCSANOW, &raw);
  WriteAll(out_fd, "\r\xE2\x91\xA0\x1b[6n"); // ①
  std::string answer;
  int columns = 1;
  // Only polls that bring nothing count: fifteen of 20 ms end the wait.
  for (int waited = 0; waited < AnswerWaitMs;) {
    pollfd p{in_fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) {
      waited += 20;
      continue;
    }
    char c;
    if (::read(in_fd, &c, 1) != 1) break;
    answer += c;
    if (c != 'R') continue;
    // ESC [ row ; column R
    std::size_t semicolon = answer.rfind(';');
    // Written from column 1, a two-column character leaves the cursor at 3, as in 12;3R.
    if (semicolon != std::string::npos && std::atoi(answer.c_str() + semicolon + 1) == 3)
      columns = 2;
    break;
  }
  WriteAll(out_fd, "\r\x1b[K");
  ::tcsetattr(in_fd, TCSANOW, &saved);
  return columns;
}

int OutputAmbiguousWidth() {
  const char* set = std::getenv(AmbiguousWidthVariable);
  if (set && (std::strcmp(set, "1") == 0 || std::strcmp(set, "2") == 0)) return set[0] - '0';
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return 0;
  return AskAmbiguousWidth(STDIN_FILENO, STDOUT_FILENO);
}

} // namespace setkit
