// The one way files are replaced, called in-process on every kind of target, and ended by the
// signals that must not leave its temporary file behind.
#include "files/pending_temps.h"
#include "files/replace_file.h"
#include "files/targets.h"
#include "support/temp_dir.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace files_test {
namespace {

namespace fs = std::filesystem;

// Runs fn in a child process (as `user` when >= 0); its result and `why`.
bool InChild(int user, const std::function<bool(std::string&)>& fn, std::string& why) {
  // The child's answer comes back by two routes: the text of `why` through the pipe, the true or
  // false through the exit status.
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return false;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    // The group goes first, because a process that has given up root can no longer change its
    // group. Status 2 reaches the caller as false with an empty `why`.
    if (user >= 0 && (::setgid(user) != 0 || ::setuid(user) != 0)) ::_exit(2);
    std::string reason;
    // The child leaves by _exit right after this, so it neither runs the rest of the test program
    // nor flushes output buffers inherited from the parent.
    bool ok = fn(reason);
    (void)!::write(pipe_fds[1], reason.data(), reason.size());
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  // Reading ends only when no write end is open, so the parent closes its own copy first;
  // otherwise it would wait for itself. The pipe is emptied before waitpid, so a long reason
  // cannot leave the child stuck in its write.
  why = ReadAll("/proc/self/fd/" + std::to_string(pipe_fds[0]));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal counts as a failure too, not just one with a nonzero status.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ReplaceFileOn : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ReplaceFileOn, KeepsWhatTheTargetIs) {
  testing_support::TempDir scratch;
  Target target(GetParam().kind, scratch.Path() / "dir", "out.txt");
  if (!target.Skip().empty()) GTEST_SKIP() << target.Skip();
  const std::string bytes = "new content\n";
  std::string why;
  // Dropping root cannot be undone, so a case that needs another user runs in a forked child. The
  // other cases call the function directly, in the test's own process.
  bool ok =
      target.RunAs() < 0
          ? files::ReplaceFile(target.Path(), bytes, why)
          : InChild(
                target.RunAs(),
                [&](std::string& w) { return files::ReplaceFile(target.Path(), bytes, w); }, why);
  target.Check(ok, bytes);
  if (GetParam().kind == TargetKind::FullDevice) {
    EXPECT_EQ(why, std::strerror(ENOSPC));
  }
  // The target itself has mode 0666 here, so the refusal comes from the directory, and the message
  // must name that directory and not the file.
  if (GetParam().kind == TargetKind::ReadOnlyDirectory) {
    EXPECT_EQ(why, "cannot create a file in the directory " + (scratch.Path() / "dir").string() +
                       ": " + std::strerror(EACCES));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplaceFileOn, ::testing::ValuesIn(TargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFile, RefusesWhatCannotTakeAFile) {
  testing_support::TempDir dir;
  fs::create_directory(dir.Path() / "a-directory");
  // The two links point at each other, so resolving either one never reaches a file and ends in
  // ELOOP.
  fs::create_symlink("loop-b", dir.Path() / "loop-a");
  fs::create_symlink("loop-a", dir.Path() / "loop-b");
  fs::create_symlink("no/such/dir/file", dir.Path() / "into-nowhere");
  struct {
    const char* name;
    int error;
  } cases[] = {
      {"a-directory", EISDIR},
      {"loop-a", ELOOP},
      {"into-nowhere", ENOENT},
      {"absent/out.txt", ENOENT},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(files::ReplaceFile(dir.File(c.name), "x", why)) << c.name;
    EXPECT_EQ(why, std::strerror(c.error)) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(dir.Path() / "a-directory"));
  EXPECT_TRUE(fs::is_empty(dir.Path() / "a-directory"));
  // The four entries are the directory and the three links made above. A fifth would be a leftover
  // temporary file or a target made by mistake.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 4);
}

TEST(ReplaceFile, AFileTheUserMayNotWriteStaysAsItIs) {
  testing_support::TempDir dir;
  // The directory is open to everyone and only the file is locked. Putting a new file in its place
  // would therefore be permitted by the system, and the refusal has to come from respecting the
  // mode 0444 of the old one.
  WriteAll(dir.File("locked"), "old");
  ::chmod(dir.File("locked").c_str(), 0444);
  ::chmod(dir.Path().c_str(), 0777);
  std::string why;
  // Root may write anything; the rule is for the others.
  bool ok = InChild(
      ::geteuid() == 0 ? NobodyId : -1,
      [&](std::string& w) { return files::ReplaceFile(dir.File("locked"), "new", w); }, why);
  EXPECT_FALSE(ok);
  EXPECT_EQ(why, std::strerror(EACCES));
  EXPECT_EQ(ReadAll(dir.File("locked")), "old");
}

TEST(ReplaceFile, AnotherUsersFileStaysTheirsWhenItCannotBeGivenBack) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  // A shared directory and a file everyone may write, owned by root: nobody's write cannot
  // hand a new file to root, so the bytes go into the file itself.
  testing_support::TempDir dir;
  ::chmod(dir.Path().c_str(), 0777);
  // The old content is longer than the new on purpose: writing "new" over it without cutting the
  // file short would leave "new and longer".
  WriteAll(dir.File("shared"), "old and longer");
  ::chmod(dir.File("shared").c_str(), 0666);
  std::string why;
  EXPECT_TRUE(InChild(
      NobodyId, [&](std::string& w) { return files::ReplaceFile(dir.File("shared"), "new", w); },
      why))
      << why;
  struct stat st;
  ASSERT_EQ(::stat(dir.File("shared").c_str(), &st), 0);
  // Owner root and mode 0666 show that the file is still the original one; a file created by the
  // child would belong to nobody.
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadAll(dir.File("shared")), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(ReplaceFile, NamesPlantedBesideTheTargetAreNotFollowed) {
  testing_support::TempDir dir;
  WriteAll(dir.File("victim"), "untouched");
  // The names writers once used for their temporary files, planted as links.
  for (const char* planted : {"out.partial", "out.tmp", ".out.tmp"})
    fs::create_symlink("victim", dir.Path() / planted);
  std::string why;
  // The target "out" does not exist yet, so this takes the path for a new file while the three
  // links lie beside it. Writing through one of them would change "victim".
  ASSERT_TRUE(files::ReplaceFile(dir.File("out"), "new", why)) << why;
  EXPECT_EQ(ReadAll(dir.File("victim")), "untouched");
  EXPECT_EQ(ReadAll(dir.File("out")), "new");
}

TEST(Replacement, AbandonedOrFailedWritesLeaveTheOldFile) {
  testing_support::TempDir dir;
  WriteAll(dir.File("kept"), "old");
  {
    files::Replacement out;
    std::string why;
    ASSERT_TRUE(out.Begin(dir.File("kept"), why)) << why;
    ASSERT_TRUE(out.Write("half", 4, why));
    out.Abandon();
  }
  {
    // Leaving the block must clean up just as Abandon does above, so an early return in a writer
    // costs nothing but the new content.
    files::Replacement out; // destroyed without a commit
    std::string why;
    ASSERT_TRUE(out.Begin(dir.File("kept"), why)) << why;
    ASSERT_TRUE(out.Write("half", 4, why));
  }
  EXPECT_EQ(ReadAll(dir.File("kept")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// A child that begins a replacement, says so on `ready`, and waits to be killed.
pid_t ChildMidWrite(const std::string& path, int ready, bool own_handler) {
  // Only the parent returns from this function. The child either exits with 3 or sleeps until a
  // signal ends it, so it never runs on into the caller's test.
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The handler is installed before Begin, so it is already in place when the replacement starts.
  if (own_handler) {
    // A program's own handler runs after the temporary file is gone.
    struct sigaction sa = {};
    sa.sa_handler = [](int) { ::_exit(42); };
    ::sigaction(SIGTERM, &sa, nullptr);
  }
  files::Replacement out;
  std::string why;
  if (!out.Begin(path, why) || !out.Write("partial", 7, why)) ::_exit(3);
  (void)!::write(ready, "r", 1);
  for (;;) ::pause();
}

TEST(PendingTemps, EndingSignalsRemoveTheTemporaryFile) {
  struct {
    int signal;
    bool own_handler;
  } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGTERM, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::strsignal(c.signal) + std::string(c.own_handler ? ", own handler" : ""));
    testing_support::TempDir dir;
    WriteAll(dir.File("target"), "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ChildMidWrite(dir.File("target"), ready[1], c.own_handler);
    ::close(ready[1]);
    char byte;
    // This blocks until the child has written part of its data. If the child gave up early, the
    // closed pipe yields 0 bytes and the test stops here instead of signalling too soon.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    // The target and its temporary file make two entries. Without this check, the count of one at
    // the end could also mean that no temporary file ever existed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
    ::kill(pid, c.signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // With its own handler the child must exit with 42. Without one it must die of the signal
    // itself, so that whoever waits for it sees the true cause and not an ordinary exit.
    if (c.own_handler) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42);
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    }
    EXPECT_EQ(ReadAll(dir.File("target")), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  }
}

} // namespace
} // namespace files_test
