#include "files/programs.h"

#include "files/targets.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace files_test {

namespace fs = std::filesystem;

Outcome RunCommand(const Command& c, const fs::path& scratch, const RunOptions& options) {
  const int as_user = options.as_user;
  const std::string& pause_dir = options.pause_dir;
  Outcome o;
  const std::string out_log = (scratch / "stdout.log").string();
  const std::string err_log = (scratch / "stderr.log").string();
  const std::string mark = (scratch / "paused").string();
  fs::remove(mark);
  int out = ::open(out_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err = ::open(err_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::vector<std::string> env = c.env;
  if (!pause_dir.empty()) {
    env.push_back("LD_PRELOAD=" PAUSE_WRITE_LIBRARY);
    env.push_back("PALISANDER_PAUSE_DIR=" + fs::canonical(pause_dir).string());
    env.push_back("PALISANDER_PAUSE_MARK=" + mark);
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0");
  }
  // Everything the child needs is made before the fork: a test may have a thread of its own
  // (a FIFO's reader), and the child of a threaded process that allocates can wait for ever on
  // a lock that thread held at the fork.
  std::vector<std::string> merged;
  for (char** e = environ; *e; ++e) merged.emplace_back(*e);
  for (const std::string& e : env) {
    if (e.find('=') == std::string::npos) continue; // every setting is NAME=VALUE
    std::string name = e.substr(0, e.find('=') + 1);
    auto same = std::find_if(merged.begin(), merged.end(), [&](const std::string& m) {
      return m.compare(0, name.size(), name) == 0;
    });
    if (same != merged.end())
      *same = e;
    else
      merged.push_back(e);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : merged) envp.push_back(e.data());
  envp.push_back(nullptr);
  rlim_t bytes = static_cast<rlim_t>(options.address_space_kb) * 1024;
  const struct rlimit limit = {bytes, bytes};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (::chdir(c.cwd.c_str()) != 0) ::_exit(125);
    if (options.address_space_kb > 0) ::setrlimit(RLIMIT_AS, &limit);
    if (as_user >= 0 && (::setgid(as_user) != 0 || ::setuid(as_user) != 0)) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(err);
  ::setpgid(pid, pid);
  int status = 0;
  if (!pause_dir.empty()) {
    // Generous for a sanitizer build on a busy machine; the write comes far sooner.
    for (int i = 0; i < 12000 && !fs::exists(mark); ++i) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    o.paused = pid > 0 && fs::exists(mark);
    if (pid > 0) ::kill(-pid, SIGTERM);
  }
  if (pid > 0) {
    // A guard against a program that hangs, so the test fails instead of waiting for ever.
    bool ended = false;
    for (int i = 0; i < options.give_up_ms / 5 && !ended; ++i) {
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended) {
      o.hung = true;
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    // A program the writer started gets its signal too; it is gone before anything is checked.
    for (int i = 0; i < 2000 && ::kill(-pid, 0) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.out = ReadAll(out_log);
  o.err = ReadAll(err_log);
  return o;
}

void MakeInputs(Inputs& in, const fs::path& dir) {
  in.dir = dir;
  fs::create_directories(dir);
  ::chmod(dir.c_str(), 0755);
  in.source_utf8 = (dir / "set.utf8.txt").string();
  in.source_sjis = (dir / "set.txt").string();
  in.question_file = (dir / "set.q").string();
  in.gt3 = (dir / "picture.gt3").string();
  in.png = (dir / "picture.png").string();
  in.game = dir / "game";
  fs::copy_file(PALISANDER_SOURCE_DIR "/demo/sets/nature.utf8.txt", in.source_utf8);
  Outcome import =
      RunCommand({{SETKIT_PROGRAM, "import", in.source_utf8, in.source_sjis}, dir.string()},
                 dir.parent_path());
  ASSERT_EQ(import.status, 0) << import.out << import.err;
  Outcome forge = RunCommand({{SETFORGE_PROGRAM, "set"}, dir.string()}, dir.parent_path());
  ASSERT_EQ(forge.status, 0) << forge.out << forge.err;
  // A picture of the game's size: its header, then four planes of a pattern.
  std::string gt3 = "272 400";
  for (int i = 0; i < 4 * 34 * 400; ++i) gt3 += static_cast<char>((i * 7 + i / 34) & 0xFF);
  WriteAll(in.gt3, gt3);
  Outcome view = RunCommand({{GT3CONV_PROGRAM, in.gt3, in.png}, dir.string()}, dir.parent_path());
  ASSERT_EQ(view.status, 0) << view.err;
  fs::create_directories(in.game);
  WriteAll((in.game / "quiz.cfg").string(), "set.q\r\n");
  fs::copy_file(in.question_file, in.game / "set.q");
  for (int n = 1; n <= 4; ++n)
    fs::copy_file(in.gt3, in.game / ("quiz" + std::to_string(n) + ".gt3"));
  for (const auto& e : fs::recursive_directory_iterator(dir)) ::chmod(e.path().c_str(), 0755);
}

bool ProgramsBuilt(std::string& why) {
  for (const char* p : {SETFORGE_PROGRAM, SETKIT_PROGRAM, GT3CONV_PROGRAM, QUIZ_PROGRAM})
    if (!*p || !fs::exists(p)) return why = "the programs are not all built", false;
  return true;
}

} // namespace files_test
