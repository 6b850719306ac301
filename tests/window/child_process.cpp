/*
 * Starts a program by fork and execve and follows it by polling. Start builds the environment and
 * arguments in the parent; the child then sets its directory and descriptors before it becomes the
 * program. Running alone calls waitpid: once the child has ended, it keeps the decoded status and
 * sets pid_ back to -1, so no later signal goes to a process id that is no longer ours. Wait
 * repeats Running until a deadline, and Stop uses both around its signals.
 */
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_window {
namespace {

constexpr int PollMs = 20;
constexpr int StopWaitMs = 5000;

int DecodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  // A child ended by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

bool Named(const std::string& entry, const std::string& name) {
  // The = must come right after the name, so PATH does not match an entry such as PATHS=x.
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '=';
}

} // namespace

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty field in PATH stands for the current directory.
    std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

bool ChildProcess::Start(const ChildOptions& options, std::string& error) {
  // Everything the child needs is made before the fork: after it only system calls run.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    auto replaced = [&](const std::string& name) { return Named(entry, name); };
    bool dropped = std::any_of(options.unset_env.begin(), options.unset_env.end(), replaced);
    for (const std::string& set : options.set_env)
      dropped = dropped || Named(entry, set.substr(0, set.find('=')));
    if (!dropped) env.push_back(entry);
  }
  env.insert(env.end(), options.set_env.begin(), options.set_env.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : options.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::string output = options.output.empty() ? "/dev/null" : options.output;
  // Opened before the child's chdir, so a relative name counts from the test's directory.
  // Close-on-exec drops this descriptor at execve, while the dup2 copies on standard output and
  // error stay open.
  int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    error = "cannot open " + output + ": " + std::strerror(errno);
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // The parent's Start returns true all the same, so a failed chdir or execve shows only as exit
    // status 126 or 127.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // Clears close-on-exec, which would otherwise shut the descriptor at execve.
    if (options.keep_fd >= 0) fcntl(options.keep_fd, F_SETFD, 0);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out);
  if (pid_ < 0) {
    error = std::string("cannot start a process: ") + std::strerror(errno);
    return false;
  }
  status_ = -1;
  return true;
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  int raw = 0;
  pid_t done = waitpid(pid_, &raw, WNOHANG);
  if (done == pid_) {
    status_ = DecodeStatus(raw);
    pid_ = -1;
    return false;
  }
  return done == 0;
}

int ChildProcess::Wait(int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Running()) {
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
  }
  return status_;
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

void ChildProcess::Stop() {
  if (!Running()) return;
  Signal(SIGTERM);
  if (Wait(StopWaitMs) >= 0) return;
  Signal(SIGKILL);
  // SIGKILL cannot be caught; this wait collects the ended child so that no zombie stays behind.
  Wait(StopWaitMs);
}

} // namespace testing_window
