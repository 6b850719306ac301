#include "host/real_terminal.h"

#include "files/pending_temps.h"
#include "text/sjis.h"
#include "text/utf8.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace host {

namespace {

bool Utf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (!std::strcmp(codeset, "UTF-8") || !std::strcmp(codeset, "utf8"));
}

constexpr std::uint8_t Escape = 0x1B;
constexpr int SequenceGap_ms = 30; // the rest of a key's escape sequence arrives within this

// While a key is awaited the terminal is raw; a signal that ends or stops the program then must
// not leave it so (no echo, no line editing at the shell's prompt). The handlers reach only
// this, set before they are installed.
struct KeyWait {
  int fd = -1;
  termios saved{};
  termios raw{};
};
KeyWait Waiting;
constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void EndWhileWaiting(int sig) {
  ::tcsetattr(Waiting.fd, TCSANOW, &Waiting.saved);
  files::RemoveTempsNow();
  ::signal(sig, SIG_DFL);
  ::raise(sig); // taken once this handler returns
}

void StopWhileWaiting(int) {
  int saved_errno = errno;
  ::tcsetattr(Waiting.fd, TCSANOW, &Waiting.saved);
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP); // stopped here until SIGCONT
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
  ::signal(SIGTSTP, StopWhileWaiting);
  ::tcsetattr(Waiting.fd, TCSANOW, &Waiting.raw);
  errno = saved_errno;
}

// The handlers for the length of one key wait, the program's own put back after it.
class RawWhileWaiting {
public:
  RawWhileWaiting(int fd, const termios& saved, const termios& raw) {
    Waiting.fd = fd;
    Waiting.saved = saved;
    Waiting.raw = raw;
    for (int i = 0; i < Count; ++i) Set(EndingSignals[i], EndWhileWaiting, old_[i]);
    Set(SIGTSTP, StopWhileWaiting, old_[Count]);
    ::tcsetattr(fd, TCSANOW, &raw);
  }
  ~RawWhileWaiting() {
    ::tcsetattr(Waiting.fd, TCSANOW, &Waiting.saved);
    for (int i = 0; i < Count; ++i) ::sigaction(EndingSignals[i], &old_[i], nullptr);
    ::sigaction(SIGTSTP, &old_[Count], nullptr);
  }
  RawWhileWaiting(const RawWhileWaiting&) = delete;
  RawWhileWaiting& operator=(const RawWhileWaiting&) = delete;

private:
  static constexpr int Count = sizeof EndingSignals / sizeof EndingSignals[0];
  static void Set(int sig, void (*handler)(int), struct sigaction& old) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: the read returns, and the handler is sure to run at once (a sanitizer
    // holds signals back until a blocking call returns).
    sa.sa_flags = 0;
    ::sigaction(sig, &sa, &old);
  }
  struct sigaction old_[Count + 1] = {};
};

} // namespace

RealTerminal::RealTerminal()
    : RealTerminal(STDOUT_FILENO, STDIN_FILENO, isatty(STDOUT_FILENO) && Utf8Locale()) {}

RealTerminal::RealTerminal(int out_fd, int in_fd, bool decode)
    : out_fd_(out_fd), in_fd_(in_fd), decode_(decode) {}

RealTerminal::~RealTerminal() {
  if (held_lead_ >= 0) Send("\xEF\xBF\xBD", 3); // a lead byte that never got its trail
}

void RealTerminal::Send(const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = ::write(out_fd_, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

void RealTerminal::Write(const char* bytes, int count) {
  if (count <= 0) return;
  if (!decode_) {
    Send(bytes, static_cast<size_t>(count));
    return;
  }
  std::string sjis;
  if (held_lead_ >= 0) sjis += static_cast<char>(held_lead_);
  held_lead_ = -1;
  sjis.append(bytes, static_cast<size_t>(count));
  // Find where the last character starts; a lead byte there waits for its trail byte.
  size_t i = 0;
  while (i < sjis.size()) {
    auto b = static_cast<std::uint8_t>(sjis[i]);
    if (text::IsSjisLead(b) && i + 1 == sjis.size()) {
      held_lead_ = b;
      sjis.pop_back();
      break;
    }
    i += text::IsSjisLead(b) && text::IsSjisTrail(static_cast<std::uint8_t>(sjis[i + 1])) ? 2 : 1;
  }
  std::string utf8 = text::SjisToUtf8(sjis);
  Send(utf8.data(), utf8.size());
}

void RealTerminal::Clear() {
  if (!isatty(out_fd_)) return;
  static constexpr char home_and_clear[] = "\x1b[H\x1b[2J";
  Send(home_and_clear, sizeof home_and_clear - 1);
}

int RealTerminal::GetKey() {
  if (!isatty(in_fd_)) return -1;
  termios saved;
  if (tcgetattr(in_fd_, &saved) != 0) return -1;
  termios raw = saved;
  // No echo, no line editing, and Ctrl+C arrives as a key: the terminal is never left raw.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  RawWhileWaiting waiting(in_fd_, saved, raw);
  unsigned char key = 0;
  ssize_t n;
  do n = ::read(in_fd_, &key, 1);
  while (n < 0 && errno == EINTR);
  if (n == 1 && key == Escape) {
    // A cursor or function key sends a sequence: take it whole so none of it reaches the
    // shell after the program ends.
    pollfd p = {in_fd_, POLLIN, 0};
    unsigned char rest[16];
    while (poll(&p, 1, SequenceGap_ms) == 1 && ::read(in_fd_, rest, sizeof rest) > 0) {
    }
  }
  return n == 1 ? key : -1;
}

} // namespace host
