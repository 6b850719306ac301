// Every program that writes a file, run as a user runs it, on every kind of target: none of
// them may delete, retype or loosen what it writes over, nor leave a temporary file behind,
// also when it is killed in the middle of the write.
#include "files/targets.h"
#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace files_test {
namespace {

namespace fs = std::filesystem;

struct Command {
  Command(std::vector<std::string> a, std::string c, std::vector<std::string> e = {})
      : argv(std::move(a)), cwd(std::move(c)), env(std::move(e)) {}
  std::vector<std::string> argv;
  std::string cwd;
  std::vector<std::string> env; // NAME=VALUE, added to the test's own
};

struct Outcome {
  int status = -1; // exit status, or 128 + the signal
  std::string out, err;
  bool paused = false; // the write was held and the program killed there
};

// Runs the command in a process group of its own, standard input /dev/null. With `pause_dir`,
// the first write into a file of that directory is held and the whole group gets SIGTERM.
Outcome RunCommand(const Command& c, const fs::path& scratch, int as_user = -1,
            const std::string& pause_dir = "") {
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
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (::chdir(c.cwd.c_str()) != 0) ::_exit(125);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    if (as_user >= 0 && (::setgid(as_user) != 0 || ::setuid(as_user) != 0)) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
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
    ::waitpid(pid, &status, 0);
    // A program the writer started gets its signal too; it is gone before anything is checked.
    for (int i = 0; i < 2000 && ::kill(-pid, 0) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.out = ReadAll(out_log);
  o.err = ReadAll(err_log);
  return o;
}

// What every writer reads, made once per test from the demo set's source.
struct Inputs {
  fs::path dir;
  std::string source_utf8, source_sjis, question_file, gt3, png;
  fs::path game; // a directory the game runs in: quiz.cfg, the set, the pictures
};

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
  Outcome import = RunCommand({{SETKIT_PROGRAM, "import", in.source_utf8, in.source_sjis}, dir.string()},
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

// A headless run of the game that dumps its title screen into `file`, then leaves the game.
Command Dump(const Inputs& in, const char* kind, const fs::path& file) {
  std::string script = (in.dir / (std::string(kind) + ".script")).string();
  WriteAll(script, std::string("run\n") + kind + " \"" + file.string() + "\"\ntap ESC\nrun\n");
  ::chmod(script.c_str(), 0644);
  return {{QUIZ_PROGRAM}, in.game.string(), {"PC98_SCRIPT=" + script}};
}

struct Writer {
  const char* name;
  const char* target; // the file it writes in the directory it is given
  int ok_status;
  Command (*command)(const Inputs& in, const fs::path& dir);
  // A cheaper command that writes the same bytes into dir/target, when there is one.
  Command (*reference)(const Inputs& in, const fs::path& dir) = nullptr;
  const char* beside = nullptr; // an input it reads from the target's directory (setforge)
  bool screens = false;         // it also writes every screen of a preview
};

std::vector<std::string> PreviewScreens() {
  std::vector<std::string> names = {"index.html", "result.png"};
  for (int q = 1; q <= 50; ++q) names.push_back((q < 10 ? "q0" : "q") + std::to_string(q) + ".png");
  return names;
}

const Writer Writers[] = {
    {"Setforge", "t.q", 0,
     [](const Inputs&, const fs::path& dir) {
       return Command{{SETFORGE_PROGRAM, "t"}, dir};
     },
     nullptr, "t.txt"},
    {"SetkitImport", "t.txt", 0,
     [](const Inputs& in, const fs::path& dir) {
       return Command{{SETKIT_PROGRAM, "import", in.source_utf8, (dir / "t.txt").string()}, in.dir};
     }},
    {"SetkitExport", "t.utf8.txt", 0,
     [](const Inputs& in, const fs::path& dir) {
       return Command{{SETKIT_PROGRAM, "export", in.question_file, (dir / "t.utf8.txt").string()},
                      in.dir};
     }},
    {"SetkitPreview", "title.png", 0,
     [](const Inputs& in, const fs::path& dir) {
       return Command{{SETKIT_PROGRAM, "preview", "--quiz", QUIZ_PROGRAM, "--pictures",
                       in.game.string(), in.question_file, dir.string()},
                      in.dir};
     },
     [](const Inputs& in, const fs::path& dir) { return Dump(in, "png", dir / "title.png"); },
     nullptr, true},
    {"Gt3convToGt3", "t.gt3", 0,
     [](const Inputs& in, const fs::path& dir) {
       return Command{{GT3CONV_PROGRAM, in.png, (dir / "t.gt3").string()}, in.dir};
     }},
    {"Gt3convToPng", "t.png", 0,
     [](const Inputs& in, const fs::path& dir) {
       return Command{{GT3CONV_PROGRAM, in.gt3, (dir / "t.png").string()}, in.dir};
     }},
    {"HeadlessText", "t.txt", 1,
     [](const Inputs& in, const fs::path& dir) { return Dump(in, "text", dir / "t.txt"); }},
    {"HeadlessState", "t.json", 1,
     [](const Inputs& in, const fs::path& dir) { return Dump(in, "state", dir / "t.json"); }},
    {"HeadlessPng", "t.png", 1,
     [](const Inputs& in, const fs::path& dir) { return Dump(in, "png", dir / "t.png"); }},
};

bool ProgramsBuilt(std::string& why) {
  for (const char* p : {SETFORGE_PROGRAM, SETKIT_PROGRAM, GT3CONV_PROGRAM, QUIZ_PROGRAM})
    if (!*p || !fs::exists(p)) return why = "the programs are not all built", false;
  return true;
}

class WriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string why;
    if (!ProgramsBuilt(why)) GTEST_SKIP() << why;
    // Nobody must reach the inputs when a case runs the writer as nobody.
    ::chmod(scratch_.Path().c_str(), 0755);
    MakeInputs(in_, scratch_.Path() / "in");
    fs::create_directories(tmp_);
    ::chmod(tmp_.c_str(), 01777);
  }
  // Runs the writer on `dir`, its working files in a temporary directory of the test's own.
  Outcome Write(const Writer& w, const fs::path& dir, int as_user = -1,
                const std::string& pause_dir = "") {
    Command c = w.command(in_, dir);
    c.env.push_back("TMPDIR=" + tmp_.string());
    return RunCommand(c, scratch_.Path(), as_user, pause_dir);
  }
  // What the writer puts into a new file.
  std::string Expected(const Writer& w) {
    fs::path dir = scratch_.Path() / "reference";
    fs::create_directories(dir);
    if (w.beside) fs::copy_file(in_.source_sjis, dir / w.beside);
    Command c = w.reference ? w.reference(in_, dir) : w.command(in_, dir);
    Outcome o = RunCommand(c, scratch_.Path());
    EXPECT_EQ(o.status, w.reference ? 1 : w.ok_status) << o.out << o.err;
    return ReadAll((dir / w.target).string());
  }
  void ExpectNoWorkingFilesLeft() {
    EXPECT_TRUE(fs::is_empty(tmp_)) << fs::directory_iterator(tmp_)->path();
  }

  testing_support::TempDir scratch_;
  fs::path tmp_ = scratch_.Path() / "tmp";
  Inputs in_;
};

class WriterOnTarget : public WriterTest,
                       public ::testing::WithParamInterface<std::tuple<Writer, TargetCase>> {};

TEST_P(WriterOnTarget, LeavesTheTargetWhatItWas) {
  const auto& [writer, target_case] = GetParam();
  const fs::path dir = scratch_.Path() / "out";
  fs::create_directories(dir);
  if (writer.beside) fs::copy_file(in_.source_sjis, dir / writer.beside);
  Target target(target_case.kind, dir, writer.target);
  if (!target.Skip().empty()) GTEST_SKIP() << target.Skip();
  std::string expected = target.ShouldSucceed() ? Expected(writer) : "";
  Outcome o = Write(writer, dir, target.RunAs());
  if (o.status == 126) GTEST_SKIP() << "cannot run the programs as another user here";
  SCOPED_TRACE(o.out + o.err);
  EXPECT_LT(o.status, 128) << "ended by a signal";
  bool ok = o.status == writer.ok_status;
  std::vector<std::string> made;
  if (writer.screens) made = PreviewScreens();
  target.Check(ok, expected, made);
  if (target_case.kind == TargetKind::ReadOnlyDirectory) {
    EXPECT_NE(o.err.find("cannot create a file in the "), std::string::npos)
        << "the directory is what refuses; the message says so";
  }
  ExpectNoWorkingFilesLeft();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Writer, TargetCase>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Table, WriterOnTarget,
                         ::testing::Combine(::testing::ValuesIn(Writers),
                                            ::testing::ValuesIn(TargetCases)),
                         CaseName);

class WriterKilled : public WriterTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(WriterKilled, MidWriteLeavesTheOldFileAndNoTemporary) {
  const Writer& writer = GetParam();
  const fs::path dir = scratch_.Path() / "out";
  fs::create_directories(dir);
  if (writer.beside) fs::copy_file(in_.source_sjis, dir / writer.beside);
  Target target(TargetKind::Private, dir, writer.target);
  Outcome o = Write(writer, dir, -1, dir.string());
  ASSERT_TRUE(o.paused) << "the program never wrote into the directory: " << o.out << o.err;
  EXPECT_EQ(o.status, 128 + SIGTERM) << o.out << o.err;
  // Not a write that succeeded, and not one that failed: the old file, whole.
  EXPECT_EQ(ReadAll(target.Path()), Target::Old);
  struct stat st;
  ASSERT_EQ(::stat(target.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  std::vector<std::string> want = {writer.target};
  if (writer.beside) want.push_back(writer.beside);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names, want);
  ExpectNoWorkingFilesLeft();
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterKilled, ::testing::ValuesIn(Writers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace files_test
