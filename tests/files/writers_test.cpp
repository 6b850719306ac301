// Every program that writes a file, run as a user runs it, on every kind of target: none of
// them may delete, retype or loosen what it writes over, nor leave a temporary file behind,
// also when it is killed in the middle of the write.
#include "files/programs.h"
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
    RunOptions options;
    options.as_user = as_user;
    options.pause_dir = pause_dir;
    return RunCommand(c, scratch_.Path(), options);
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

TEST_F(WriterTest, PreviewScreensLandInADirectoryWithSpacesAndHash) {
  const fs::path dir = scratch_.Path() / "out #1 of 2";
  Outcome o = RunCommand({{SETKIT_PROGRAM, "preview", "--quiz", QUIZ_PROGRAM, "--pictures",
                           in_.game.string(), in_.question_file, dir.string()},
                          in_.dir,
                          {"TMPDIR=" + tmp_.string()}},
                         scratch_.Path());
  ASSERT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(o.out, "setkit: 52 screens and index.html written to " + dir.string() + "\n");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::vector<std::string> want = PreviewScreens();
  want.push_back("title.png");
  std::sort(names.begin(), names.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names, want);
  // Nothing beside it: no screen went to a file named after the start of the directory's name.
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(scratch_.Path()))
    beside.push_back(e.path().filename());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside,
            (std::vector<std::string>{"in", "out #1 of 2", "stderr.log", "stdout.log", "tmp"}));
  ExpectNoWorkingFilesLeft();
}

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
