/*
 * Runs a program on a pseudo-terminal and plays the terminal's part for it. Start forks the child,
 * Send types to it, and Pump moves what it prints into out_, which WaitFor searches. There is no
 * reader thread: output is collected only while WaitFor or Wait runs, so a test has to keep
 * calling them. A negative status_ means the child has not been reaped, and the destructor kills
 * one that is still in that state.
 */
#include "pty_game.h"

#include "game_paths.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vector>

extern char** environ;

namespace testing_terminal {

PtyGame::~PtyGame() {
  // Once the child is reaped its number may belong to another process, so it must not be
  // signalled.
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

bool PtyGame::Start(std::string& error, const std::string& directory,
                    const std::vector<std::string>& settings) {
  return StartProgram(error, {QuizProgram}, directory.empty() ? DemoPlayDir : directory, settings);
}

void PtyGame::HangUp() {
  // Closing the master side hangs up the child's terminal. The -1 keeps Pump and the destructor
  // off the closed descriptor.
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

bool PtyGame::StartProgram(std::string& error, const std::vector<std::string>& command,
                           const std::string& directory, const std::vector<std::string>& settings) {
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ws.ws_xpixel = static_cast<unsigned short>(80 * cell_width_);
  ws.ws_ypixel = static_cast<unsigned short>(25 * cell_height_);
  int slave = -1;
  if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) {
    error = std::string("openpty: ") + std::strerror(errno);
    return false;
  }
  ::tcgetattr(slave, &before_);

  // Everything the child needs is made before the fork.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    // Prefixes, so "PC98_" removes every variable that begins so. The tester's own terminal and
    // display must not influence the child.
    for (const char* name : {"PC98_", "COLORTERM=", "TERM=", "DISPLAY=", "WAYLAND_DISPLAY="})
      if (v.rfind(name, 0) == 0) v.clear();
    if (!v.empty()) env.push_back(v);
  }
  env.push_back("PC98_FRONTEND=terminal");
  env.push_back("TERM=xterm-256color");
  env.insert(env.end(), settings.begin(), settings.end());
  std::vector<char*> envp;
  // These pointers lead into the strings of env, which must not change from here on.
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = command;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string& program = args.front();
  const std::string& dir = directory;

  pid_ = ::fork();
  if (pid_ < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid_ == 0) {
    ::close(master_);
    // The slave becomes the child's controlling terminal and its standard streams, so Ctrl+C and
    // hang-ups reach it.
    if (::login_tty(slave) != 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(slave);
  // Only the fork is known to have worked: a program that cannot be executed shows up later as
  // exit status 127 from Wait.
  return true;
}

void PtyGame::Signal(int signal) {
  if (pid_ > 0 && status_ < 0) ::kill(pid_, signal);
}

void PtyGame::Resize(int columns, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_xpixel = static_cast<unsigned short>(columns * cell_width_);
  ws.ws_ypixel = static_cast<unsigned short>(rows * cell_height_);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyGame::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes; the loop sends the rest.
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void PtyGame::Pump(int timeout_ms) {
  if (master_ < 0) {
    ::usleep(static_cast<useconds_t>(timeout_ms) * 1000);
    return;
  }
  pollfd pfd{master_, POLLIN, 0};
  if (::poll(&pfd, 1, timeout_ms) <= 0) return;
  char buffer[8192];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n > 0)
    out_.append(buffer, static_cast<std::size_t>(n));
  else
    ::usleep(20'000); // the game has closed its side: nothing will come
}

std::size_t PtyGame::WaitFor(const std::string& text, std::size_t from, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    std::size_t at = out_.find(text, from);
    // The position just after the match. Passed as the next from, it keeps old output from
    // matching again.
    if (at != std::string::npos) return at + text.size();
    if (std::chrono::steady_clock::now() > end) return std::string::npos;
    Pump(20);
  }
}

int PtyGame::Wait(int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (status_ < 0) {
    int raw = 0;
    pid_t r = ::waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
      // A death by signal is reported as a shell does: SIGKILL, 9, gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    if (std::chrono::steady_clock::now() > end) return -1;
    Pump(20); // the game may be blocked on a full terminal until its output is read
  }
  // Up to five reads of 8192 bytes, without waiting.
  for (int i = 0; i < 5; ++i) Pump(0); // what it sent last
  return status_;
}

termios PtyGame::ModesNow() const {
  termios t{};
  ::tcgetattr(master_, &t);
  return t;
}

} // namespace testing_terminal
