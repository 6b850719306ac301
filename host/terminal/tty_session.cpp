#include "host/terminal/tty_session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace host::terminal {
namespace {

constexpr char EnterBytes[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
constexpr char QueryBytes[] = "\x1b[?u\x1b[c"; // keyboard protocol flags, then device attributes
constexpr char PopProtocolBytes[] = "\x1b[<u";
// Colours, autowrap, cursor and the main screen.
constexpr char LeaveBytes[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// An update that a signal cut off would freeze the terminal's picture; a finished one is closed.
constexpr char EndUpdateBytes[] = "\x1b[?2026l";
constexpr char CancelByte[] = "\x18"; // ends a sequence a signal may have cut in two

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr int EndingCount = sizeof EndingSignals / sizeof EndingSignals[0];

// What the handlers need, set up by Open before any handler is installed.
struct Shared {
  int in_fd = -1, out_fd = -1;
  termios saved{}, raw{};
  int wake_read = -1, wake_write = -1;
  int held_stderr = -1;  // the file that stands in for standard error during the run
  int saved_stderr = -1; // the real standard error
  int protocol_flags = 0;
  volatile sig_atomic_t raw_on = 0;        // the terminal reads raw input now
  volatile sig_atomic_t screen_wanted = 0; // Show was called: the session draws on the terminal
  volatile sig_atomic_t screen_on = 0;     // the session's screen and modes are up now
  volatile sig_atomic_t protocol = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t writing = 0;  // a write to the terminal is under way
  volatile sig_atomic_t graphics = 0; // a GraphicsMode: images to take away
  struct sigaction old_ending[EndingCount];
  struct sigaction old_winch, old_tstp, old_cont;
  bool in_use = false;
};

Shared S;

void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pfd{fd, POLLOUT, 0};
        ::poll(&pfd, 1, 100);
        continue;
      }
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void WriteText(int fd, const char* text) {
  WriteAll(fd, text, std::strlen(text));
}

void WakeUp() {
  if (S.wake_write < 0) return;
  char b = 1;
  int saved = errno;
  [[maybe_unused]] ssize_t r = ::write(S.wake_write, &b, 1); // a full pipe wakes all the same
  errno = saved;
}

// Puts standard error back and passes on what was written to it meanwhile.
void ReleaseStderr() {
  if (S.held_stderr < 0) return;
  ::dup2(S.saved_stderr, STDERR_FILENO);
  ::lseek(S.held_stderr, 0, SEEK_SET);
  char buffer[512];
  for (;;) {
    ssize_t n = ::read(S.held_stderr, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
  }
  ::close(S.held_stderr);
  ::close(S.saved_stderr);
  S.held_stderr = S.saved_stderr = -1;
}

// Async-signal-safe: gives the terminal back as it was.
void GiveBack(bool from_signal) {
  if (S.screen_on) {
    S.screen_on = 0;
    if (from_signal) WriteText(S.out_fd, CancelByte);
    if (S.writing) WriteText(S.out_fd, EndUpdateBytes);
    if (S.graphics == static_cast<int>(GraphicsMode::Kitty)) WriteText(S.out_fd, KittyLeaveBytes);
    if (S.graphics == static_cast<int>(GraphicsMode::Sixel)) WriteText(S.out_fd, SixelLeaveBytes);
    if (S.protocol) WriteText(S.out_fd, PopProtocolBytes);
    WriteText(S.out_fd, LeaveBytes);
  }
  if (S.raw_on) {
    S.raw_on = 0;
    ::tcsetattr(S.in_fd, from_signal ? TCSANOW : TCSAFLUSH, &S.saved);
  }
}

// Async-signal-safe: "\x1b[>" flags "u", without snprintf.
void WritePush(int flags) {
  char push[24];
  int n = 0;
  push[n++] = '\x1b';
  push[n++] = '[';
  push[n++] = '>';
  char digits[12];
  int d = 0;
  do {
    digits[d++] = static_cast<char>('0' + flags % 10);
    flags /= 10;
  } while (flags > 0 && d < 11);
  while (d > 0) push[n++] = digits[--d];
  push[n++] = 'u';
  WriteAll(S.out_fd, push, static_cast<std::size_t>(n));
}

// Async-signal-safe: takes the terminal over again after a stop.
void TakeBack() {
  ::tcsetattr(S.in_fd, TCSANOW, &S.raw);
  S.raw_on = 1;
  if (!S.screen_wanted || S.screen_on) return;
  WriteText(S.out_fd, EnterBytes);
  if (S.protocol) WritePush(S.protocol_flags);
  S.screen_on = 1;
}

void OnEnding(int sig) {
  GiveBack(true);
  ReleaseStderr();
  // Then the signal's own action: the handler was installed to run once (SA_RESETHAND).
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

void OnWinch(int) {
  S.resized = 1;
  WakeUp();
}

void OnTstp(int) {
  int saved = errno;
  GiveBack(true);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP); // the process stops here until SIGCONT
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
  ::sigaction(SIGTSTP, &mine, nullptr);
  errno = saved;
}

void OnCont(int) {
  int saved = errno;
  // A stop from outside (SIGSTOP) may have let the shell reset the modes: take them again.
  TakeBack();
  S.resumed = 1;
  WakeUp();
  errno = saved;
}

void Install(int sig, void (*handler)(int), int flags, struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, old);
}

void AtExit() {
  GiveBack(false);
  ReleaseStderr();
}

} // namespace

TtySession::TtySession(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

TtySession::~TtySession() {
  Close();
}

bool TtySession::Open(std::string& error) {
  if (S.in_use) {
    error = "the terminal is in use by another session";
    return false;
  }
  termios saved{};
  if (::tcgetattr(in_fd_, &saved) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  S.protocol_flags = 0;
  S.raw_on = 0;
  S.screen_wanted = 0;
  S.screen_on = 0;
  S.protocol = 0;
  S.resized = 0;
  S.resumed = 0;
  S.writing = 0;
  S.graphics = 0;
  S.held_stderr = S.saved_stderr = -1;
  S.in_use = true;
  S.in_fd = in_fd_;
  S.out_fd = out_fd_;
  S.saved = saved;
  S.raw = saved;
  ::cfmakeraw(&S.raw);
  S.raw.c_cc[VMIN] = 1;
  S.raw.c_cc[VTIME] = 0;
  S.wake_read = pipe_fds[0];
  S.wake_write = pipe_fds[1];

  static bool at_exit_set = false;
  if (!at_exit_set) {
    std::atexit(AtExit);
    at_exit_set = true;
  }
  // Handlers first, so that a signal between here and the end of Open still restores.
  for (int i = 0; i < EndingCount; ++i)
    Install(EndingSignals[i], OnEnding, SA_RESETHAND | SA_NODEFER, &S.old_ending[i]);
  Install(SIGWINCH, OnWinch, SA_RESTART, &S.old_winch);
  Install(SIGTSTP, OnTstp, SA_RESTART, &S.old_tstp);
  Install(SIGCONT, OnCont, SA_RESTART, &S.old_cont);

  ::tcsetattr(in_fd_, TCSAFLUSH, &S.raw);
  S.raw_on = 1;
  open_ = true;
  return true;
}

void TtySession::Show() {
  if (!open_ || S.screen_wanted) return;
  if (::isatty(STDERR_FILENO) == 1) {
    char name[] = "/tmp/palisander-stderr-XXXXXX";
    int held = ::mkostemp(name, O_CLOEXEC);
    if (held >= 0) {
      ::unlink(name);
      S.saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
      if (S.saved_stderr >= 0 && ::dup2(held, STDERR_FILENO) >= 0) {
        S.held_stderr = held;
      } else {
        ::close(held);
        if (S.saved_stderr >= 0) ::close(S.saved_stderr);
        S.saved_stderr = -1;
      }
    }
  }
  S.screen_wanted = 1;
  WriteText(out_fd_, EnterBytes);
  WriteText(out_fd_, QueryBytes);
  S.screen_on = 1;
}

bool TtySession::Shown() const {
  return S.screen_wanted != 0;
}

void TtySession::Close() {
  if (!open_) return;
  open_ = false;
  GiveBack(false);
  ReleaseStderr();
  for (int i = 0; i < EndingCount; ++i) ::sigaction(EndingSignals[i], &S.old_ending[i], nullptr);
  ::sigaction(SIGWINCH, &S.old_winch, nullptr);
  ::sigaction(SIGTSTP, &S.old_tstp, nullptr);
  ::sigaction(SIGCONT, &S.old_cont, nullptr);
  ::close(S.wake_read);
  ::close(S.wake_write);
  S.wake_read = S.wake_write = -1;
  S.in_use = false;
}

bool TtySession::Size(int& columns, int& rows) const {
  winsize ws{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  columns = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

void TtySession::Write(const std::string& bytes) {
  if (!S.screen_on) return; // not shown yet, or stopped: the terminal is the shell's now
  S.writing = 1;
  WriteAll(out_fd_, bytes.data(), bytes.size());
  S.writing = 0;
}

void TtySession::PushKeyboardProtocol(int flags) {
  if (!S.screen_on || S.protocol) return;
  S.protocol_flags = flags;
  WritePush(flags);
  S.protocol = 1;
}

void TtySession::SetGraphics(GraphicsMode mode) {
  S.graphics = static_cast<int>(mode);
}

bool TtySession::KeyboardProtocol() const {
  return S.protocol != 0;
}

int TtySession::WakeFd() const {
  return S.wake_read;
}

void TtySession::DrainWake() {
  char buffer[64];
  while (::read(S.wake_read, buffer, sizeof buffer) > 0) {
  }
}

void TtySession::Wake(void*) {
  WakeUp();
}

bool TtySession::TakeResized() {
  if (!S.resized) return false;
  S.resized = 0;
  return true;
}

bool TtySession::TakeResumed() {
  if (!S.resumed) return false;
  S.resumed = 0;
  return true;
}

void TtySession::Suspend() {
  ::raise(SIGTSTP);
}

} // namespace host::terminal
