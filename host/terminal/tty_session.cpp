#include "host/terminal/tty_session.h"

#include <atomic>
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

// Signals that end the run: the handler only notes them, and the front-end's thread gives the
// terminal back before the signal takes its course.
constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int EndingCount = sizeof EndingSignals / sizeof EndingSignals[0];
// Crashes cannot wait for another thread: their handler restores the terminal itself.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr int CrashCount = sizeof CrashSignals / sizeof CrashSignals[0];

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handlers share only lock-free atomics with the program");

// What the handlers need, set up by Open before any handler is installed. Everything a handler
// touches after that is an atomic; the rest is the front-end thread's alone.
struct Shared {
  int in_fd = -1, out_fd = -1;
  termios saved{}, raw{};
  int wake_read = -1;
  std::atomic<int> wake_write{-1};
  int held_stderr = -1;  // the file that stands in for standard error during the run
  int saved_stderr = -1; // the real standard error
  int protocol_flags = 0;
  std::atomic<bool> raw_on{false};        // the terminal reads raw input now
  std::atomic<bool> screen_wanted{false}; // Show was called: the session draws on the terminal
  std::atomic<bool> screen_on{false};     // the session's screen and modes are up now
  std::atomic<bool> protocol{false};
  std::atomic<bool> writing{false}; // a write to the terminal is under way
  std::atomic<int> graphics{0};     // a GraphicsMode: images to take away
  // Noted by the handlers, taken by the front-end's thread.
  std::atomic<int> ending{0}; // the ending signal that came
  std::atomic<bool> stop{false};
  std::atomic<bool> continued{false};
  std::atomic<bool> resized{false};
  std::atomic<bool> resumed{false}; // the terminal was taken over again: draw it all
  struct sigaction old_ending[EndingCount];
  struct sigaction old_crash[CrashCount];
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
  int fd = S.wake_write.load();
  if (fd < 0) return;
  char b = 1;
  int saved = errno;
  [[maybe_unused]] ssize_t r = ::write(fd, &b, 1); // a full pipe wakes all the same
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
  if (S.screen_on.exchange(false)) {
    if (from_signal) WriteText(S.out_fd, CancelByte);
    if (S.writing) WriteText(S.out_fd, EndUpdateBytes);
    if (S.graphics == static_cast<int>(GraphicsMode::Kitty)) WriteText(S.out_fd, KittyLeaveBytes);
    if (S.graphics == static_cast<int>(GraphicsMode::Sixel)) WriteText(S.out_fd, SixelLeaveBytes);
    if (S.protocol) WriteText(S.out_fd, PopProtocolBytes);
    WriteText(S.out_fd, LeaveBytes);
  }
  if (S.raw_on.exchange(false)) ::tcsetattr(S.in_fd, from_signal ? TCSANOW : TCSAFLUSH, &S.saved);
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

// Takes the terminal over again after a stop: a shell may have reset its modes and written on
// it meanwhile, so the screen is entered anew and drawn whole.
void TakeBack() {
  ::tcsetattr(S.in_fd, TCSANOW, &S.raw);
  S.raw_on = true;
  if (!S.screen_wanted) return;
  WriteText(S.out_fd, EnterBytes);
  if (S.protocol) WritePush(S.protocol_flags);
  S.screen_on = true;
  S.resumed = true;
}

// The signal delivered again now, with whatever action it has: it is blocked while its own
// handler runs, and a signal raised while blocked would wait.
void RaiseUnblocked(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

void OnEnding(int sig) {
  int expected = 0;
  if (S.ending.compare_exchange_strong(expected, sig)) {
    WakeUp();
    return;
  }
  // Another one while the first is still being seen to: the front-end is stuck, so the terminal
  // is given back from here and the signal takes its course now.
  GiveBack(true);
  ::signal(sig, SIG_DFL);
  RaiseUnblocked(sig);
}

void OnCrash(int sig) {
  GiveBack(true);
  ReleaseStderr();
  // Then the signal's own action: the handler was installed to run once (SA_RESETHAND).
  ::signal(sig, SIG_DFL);
  RaiseUnblocked(sig);
}

void OnWinch(int) {
  S.resized = true;
  WakeUp();
}

void OnTstp(int) {
  S.stop = true;
  WakeUp();
}

void OnCont(int) {
  S.continued = true;
  WakeUp();
}

void DrainPipe() {
  char buffer[64];
  while (::read(S.wake_read, buffer, sizeof buffer) > 0) {
  }
}

// On the front-end's thread: the terminal back to the shell, the process stopped as the
// suspend key stops it, and on SIGCONT the terminal taken over again.
void StopHere() {
  GiveBack(false);
  S.continued = false;
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &dfl, &mine);
  ::raise(SIGTSTP); // the process stops here until SIGCONT
  ::sigaction(SIGTSTP, &mine, nullptr);
  // In a process group that no shell controls the stop does not happen; the terminal stays
  // given back all the same until SIGCONT, or an end.
  while (!S.continued && !S.ending) {
    pollfd p{S.wake_read, POLLIN, 0};
    ::poll(&p, 1, -1);
    DrainPipe();
  }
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
  S.raw_on = false;
  S.screen_wanted = false;
  S.screen_on = false;
  S.protocol = false;
  S.resized = false;
  S.resumed = false;
  S.writing = false;
  S.ending = 0;
  S.stop = false;
  S.continued = false;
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
    Install(EndingSignals[i], OnEnding, SA_RESTART, &S.old_ending[i]);
  for (int i = 0; i < CrashCount; ++i)
    Install(CrashSignals[i], OnCrash, SA_RESETHAND | SA_NODEFER, &S.old_crash[i]);
  Install(SIGWINCH, OnWinch, SA_RESTART, &S.old_winch);
  Install(SIGTSTP, OnTstp, SA_RESTART, &S.old_tstp);
  Install(SIGCONT, OnCont, SA_RESTART, &S.old_cont);

  ::tcsetattr(in_fd_, TCSAFLUSH, &S.raw);
  S.raw_on = true;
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
  S.screen_wanted = true;
  WriteText(out_fd_, EnterBytes);
  WriteText(out_fd_, QueryBytes);
  S.screen_on = true;
}

bool TtySession::Shown() const {
  return S.screen_wanted;
}

void TtySession::Close() {
  if (!open_) return;
  open_ = false;
  GiveBack(false);
  ReleaseStderr();
  for (int i = 0; i < EndingCount; ++i) ::sigaction(EndingSignals[i], &S.old_ending[i], nullptr);
  for (int i = 0; i < CrashCount; ++i) ::sigaction(CrashSignals[i], &S.old_crash[i], nullptr);
  ::sigaction(SIGWINCH, &S.old_winch, nullptr);
  ::sigaction(SIGTSTP, &S.old_tstp, nullptr);
  ::sigaction(SIGCONT, &S.old_cont, nullptr);
  int wake = S.wake_write.exchange(-1);
  ::close(S.wake_read);
  ::close(wake);
  S.wake_read = -1;
  S.in_use = false;
  // The terminal is as it was: an ending signal that came meanwhile takes its course now, as
  // it would have without the session.
  if (int sig = S.ending.exchange(0)) {
    RaiseUnblocked(sig);
  }
}

int TtySession::Service() {
  if (int sig = S.ending.load()) return sig;
  if (S.stop.exchange(false)) StopHere();
  if (S.continued.exchange(false) && !S.ending) TakeBack();
  return S.ending.load();
}

void TtySession::BlockSignals(sigset_t& old) {
  sigset_t handled;
  sigemptyset(&handled);
  for (int sig : EndingSignals) sigaddset(&handled, sig);
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) sigaddset(&handled, sig);
  ::pthread_sigmask(SIG_BLOCK, &handled, &old);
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
  S.writing = true;
  WriteAll(out_fd_, bytes.data(), bytes.size());
  S.writing = false;
}

void TtySession::PushKeyboardProtocol(int flags) {
  if (!S.screen_on || S.protocol) return;
  S.protocol_flags = flags;
  WritePush(flags);
  S.protocol = true;
}

void TtySession::SetGraphics(GraphicsMode mode) {
  S.graphics = static_cast<int>(mode);
}

bool TtySession::KeyboardProtocol() const {
  return S.protocol;
}

int TtySession::WakeFd() const {
  return S.wake_read;
}

void TtySession::DrainWake() {
  DrainPipe();
}

void TtySession::Wake(void*) {
  WakeUp();
}

bool TtySession::TakeResized() {
  return S.resized.exchange(false);
}

bool TtySession::TakeResumed() {
  return S.resumed.exchange(false);
}

void TtySession::Suspend() {
  S.stop = true; // seen to at the front-end's next turn, as a SIGTSTP from outside is
  WakeUp();
}

} // namespace host::terminal
