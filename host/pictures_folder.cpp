/*
 * Finds the user's pictures folder by running xdg-user-dir and checking its answer. PicturesFolder
 * hands the first line of the output and the home directory to ChoosePicturesFolder, which decides
 * without starting a process. A failed run gives an empty answer, so the choice moves on to
 * ~/Pictures and then to the fallback, which is returned unchecked.
 */
#include "host/pictures_folder.h"

#include "host/settings_file.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr int AnswerWaitMs = 2000; // it only reads a small file

// The first line xdg-user-dir prints for PICTURES, or empty when it cannot be run.
std::string AskXdgUserDir() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char name[] = "xdg-user-dir", which[] = "PICTURES";
  char* argv[] = {name, which, nullptr};
  pid_t pid = -1;
  bool started = posix_spawnp(&pid, name, &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // While this end stayed open here, read would never see the end of the output.
  close(fds[1]);
  std::string out;
  pollfd p{fds[0], POLLIN, 0};
  while (started && out.find('\n') == std::string::npos && poll(&p, 1, AnswerWaitMs) > 0) {
    char buffer[512];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  // Closed before waitpid, so a child with more to write fails instead of blocking on a full pipe.
  close(fds[0]);
  if (!started) return {};
  bool answered = out.find('\n') != std::string::npos;
  if (!answered) kill(pid, SIGKILL); // silent for this long: it will not answer
  int status = 0;
  waitpid(pid, &status, 0);
  if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return out.substr(0, out.find('\n'));
}

// A relative path is refused, as it would depend on the working directory.
bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && p.is_absolute() && fs::is_directory(p, ec);
}

} // namespace

std::string ChoosePicturesFolder(const std::string& xdg_answer, const std::string& home,
                                 const std::string& fallback) {
  std::error_code ec;
  fs::path answer = xdg_answer;
  // Compares the folders themselves, so a link to home counts as home; a missing path sets ec
  // instead of throwing.
  bool is_home = !home.empty() && fs::equivalent(answer, fs::path(home), ec);
  if (IsFolder(answer) && !is_home) return answer.string();
  fs::path pictures = fs::path(home) / "Pictures";
  if (!home.empty() && IsFolder(pictures)) return pictures.string();
  return fallback;
}

std::string PicturesFolder(const std::string& fallback) {
  return ChoosePicturesFolder(AskXdgUserDir(), HomeDirectory(), fallback);
}

} // namespace host
