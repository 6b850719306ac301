#include "virtual_display.h"

#include "support/file_text.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace testing_window {
namespace {

constexpr int ServerStartMs = 20000;
constexpr int ManagerStartMs = 20000;
constexpr int PollMs = 50;
constexpr int ServerTries = 3;

} // namespace

bool VirtualDisplay::Start(std::string& error, const std::string& size) {
  // The number a server reports is not yet proof that clients reach it there (seen once with
  // many servers starting side by side), so a client asks, and a server nobody reaches is
  // replaced by one on another number.
  bool ask = !FindProgram("xdpyinfo").empty();
  for (int tries = 0; tries < ServerTries; ++tries) {
    if (!StartServer(error, size)) return false;
    int status = 0;
    if (ask) Run("xdpyinfo >/dev/null", status);
    if (status == 0) return true;
    error = "Xvfb reported display " + name_ + " but xdpyinfo could not open it";
    server_.Stop();
  }
  return false;
}

bool VirtualDisplay::StartServer(std::string& error, const std::string& size) {
  std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    error = "Xvfb is not installed";
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  ChildOptions options;
  // The server writes its display number to the descriptor once it takes clients; it keeps
  // its state when the last client leaves, so a test's next client never meets a reset.
  options.argv = {xvfb,        "-displayfd", std::to_string(fds[1]),
                  "-screen",   "0",          size + "x24",
                  "-nolisten", "tcp",        "-noreset"};
  options.keep_fd = fds[1];
  bool started = server_.Start(options, error);
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (started && number.find('\n') == std::string::npos) {
    if (poll(&p, 1, ServerStartMs) <= 0) break;
    char buffer[16];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (!started) return false;
  if (number.find('\n') == std::string::npos) {
    error = "Xvfb did not start";
    server_.Stop();
    return false;
  }
  name_ = ":" + number.substr(0, number.find('\n'));
  return true;
}

bool VirtualDisplay::StartWindowManager(const std::string& log, std::string& error) {
  std::string openbox = FindProgram("openbox");
  if (openbox.empty()) {
    error = "openbox is not installed";
    return false;
  }
  ChildOptions options;
  options.argv = {openbox};
  options.set_env = {"DISPLAY=" + name_};
  options.output = log;
  if (!manager_.Start(options, error)) return false;
  // A window manager announces itself on the root window once it has taken over.
  for (int waited = 0; waited < ManagerStartMs; waited += PollMs) {
    int status = 0;
    std::string out = Run("xprop -root _NET_SUPPORTING_WM_CHECK", status);
    if (status == 0 && out.find("window id") != std::string::npos) return true;
    if (!manager_.Running()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
  }
  int status = manager_.Running() ? -1 : manager_.Wait(0);
  error = "openbox did not start (" +
          (status < 0 ? std::string("still no answer") : "status " + std::to_string(status)) +
          "); it said:\n" + testing_support::FileText(log);
  manager_.Stop();
  return false;
}

std::string VirtualDisplay::Run(const std::string& command, int& status) const {
  return RunCommand("DISPLAY=" + name_ + " " + command + " 2>/dev/null", status);
}

} // namespace testing_window
