// The built converter, run as a user runs it, in a directory of its own per test.
#include "common/question_file.h"
#include "dos/dos_test_dir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char* const Banner = "Text to Question converter 1.00 (C) The Palisander developers\n"
                           "\nUsage : >setforge FILE-NAME[return]\n";
const char* const Complete = "Complete ! Strike any key...\n";

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string Drain(int fd) {
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  close(fd);
  return text;
}

// Runs setforge with the arguments in the current directory; standard input is /dev/null
// so the key waits return at once. file_size_limit > 0 sets RLIMIT_FSIZE for the child;
// as_user >= 0 runs it as that user (from root).
Outcome RunSetforge(std::vector<std::string> args, long file_size_limit = 0, int as_user = -1) {
  std::string binary = PALISANDER_BINARY_DIR "/host/apps/setforge";
  int out[2], err[2];
  Outcome run;
  if (pipe(out) != 0 || pipe(err) != 0) return run;
  // Made before the fork: the child of a threaded process must not allocate.
  std::vector<char*> argv{binary.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    if (file_size_limit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {static_cast<rlim_t>(file_size_limit),
                             static_cast<rlim_t>(file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (as_user >= 0 && (setgid(as_user) != 0 || setuid(as_user) != 0)) _exit(126);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  // Standard error is small; read standard output first, then the rest.
  run.out = Drain(out[0]);
  run.err = Drain(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// The question file that holds these records, then `padding` more terminators.
std::string QuestionFile(const std::vector<std::string>& records, int padding = 0) {
  std::string out;
  for (const std::string& r : records) {
    for (unsigned char b : r) out += static_cast<char>(ScrambleByte(b));
    out += static_cast<char>(Terminator);
  }
  return out + std::string(padding, static_cast<char>(Terminator));
}

std::string ExpectedListing(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) out += r + "\n";
  return out + Complete;
}

std::string Line(int length, char fill) {
  return std::string(length, fill);
}

class SetforgeRun : public DosTestDir {};

TEST_F(SetforgeRun, Conversions) {
  std::string l126 = Line(126, 'a'), l127 = Line(127, 'b'), l200 = Line(200, 'c');
  std::string kanji = "\x96\xe2\x91\xe8"; // 問題
  std::vector<std::string> lines252, lines300;
  std::string src252, src300;
  for (int i = 0; i < 300; ++i) {
    std::string line = "line " + std::to_string(i + 1) + " " + kanji;
    if (i < 252) lines252.push_back(line), src252 += line + "\r\n";
    if (i < 256) lines300.push_back(line);
    src300 += line + "\r\n";
  }
  struct {
    const char* what;
    std::string source;
    std::vector<std::string> records;
    int padding; // terminators behind the last record
  } cases[] = {
      {"a complete set of 252 CR LF lines", src252, lines252, 0},
      {"LF alone ends a line too", "title\nnote\n", {"title", "note"}, 0},
      {"an empty source", "", {}, 0},
      {"a last line without line end", "title\r\nnote", {"title", "note"}, 128 - 5},
      {"126 bytes: one record", l126 + "\r\nx\r\n", {l126, "x"}, 0},
      {"127 bytes: a record and an empty one", l127 + "\r\nx\r\n", {l127, "", "x"}, 0},
      {"200 bytes: records of 127 and 73 bytes",
       l200 + "\r\n",
       {l200.substr(0, 127), l200.substr(127)},
       0},
      {"300 lines: the first 256 rows", src300, lines300, 0},
      {"0x1A ends the source in its line",
       "ab\r\ncd\x1a"
       "ef\r\ngh\r\n",
       {"ab", "cd"},
       128 - 3},
      {"CR alone is dropped", "a\rb\r\n", {"ab"}, 0},
      {"every byte value but the line controls",
       [] {
         std::string s;
         for (int b = 1; b < 256; ++b)
           if (b != '\n' && b != '\r' && b != 0x1A) s += static_cast<char>(b);
         return s.substr(0, 126) + "\n" + s.substr(126) + "\n";
       }(),
       [] {
         std::string s;
         for (int b = 1; b < 256; ++b)
           if (b != '\n' && b != '\r' && b != 0x1A) s += static_cast<char>(b);
         return std::vector<std::string>{s.substr(0, 126), s.substr(126)};
       }(),
       0},
      // A zero byte ends its record there, as it always did; the listing shows every record
      // the file holds, so nothing written is left out of it.
      {"a zero byte splits a line", std::string("ab\0cd\r\nef\r\n", 11), {"ab", "cd", "ef"}, 0},
      {"a zero byte in a last line without line end",
       std::string("ab\0cd", 5),
       {"ab", "cd"},
       128 - 6},
      {"a line of zero bytes", std::string("\0\0\nx\n", 5), {"", "", "", "x"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("set.txt", c.source);
    Outcome run = RunSetforge({"set"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, ExpectedListing(c.records));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Get("set.q"), QuestionFile(c.records, c.padding));
    EXPECT_EQ(Entries(), "set.q set.txt ");
  }
}

TEST_F(SetforgeRun, ZeroBytesBeyondTheRowsAreListedToo) {
  // 256 rows of nine empty records each: more records than Buf has rows.
  std::string source;
  for (int i = 0; i < 256; ++i) source += std::string(8, '\0') + "\n";
  Put("set.txt", source);
  Outcome run = RunSetforge({"set"});
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> records(256 * 9, "");
  EXPECT_EQ(run.out, ExpectedListing(records));
  EXPECT_EQ(Get("set.q"), QuestionFile(records));
}

TEST_F(SetforgeRun, ReplacesAnExistingQuestionFile) {
  Put("set.txt", "new\r\n");
  Put("set.q", std::string(1000, 'x'));
  Outcome run = RunSetforge({"set"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Get("set.q"), QuestionFile({"new"}));
  EXPECT_EQ(Entries(), "set.q set.txt ");
}

TEST_F(SetforgeRun, DosNamesWithDirectoriesAndCase) {
  Put("SETS/QUIZ1.TXT", "title\r\n");
  Put("SETS/QUIZ1.Q", "old");
  Outcome run = RunSetforge({"sets\\quiz1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Get("SETS/QUIZ1.Q"), QuestionFile({"title"}));
  EXPECT_EQ(Entries("SETS"), "QUIZ1.Q QUIZ1.TXT ");
}

TEST_F(SetforgeRun, Failures) {
  const std::string long_name = Line(60, 'n');
  struct {
    const char* what;
    std::vector<std::string> args;
    std::string out;
    std::string err; // "" when standard error must stay empty
  } cases[] = {
      {"no argument", {}, Banner, ""},
      {"missing source",
       {"none"},
       "file open error",
       "setforge: none.txt: " + std::string(std::strerror(ENOENT)) + "\n"},
      {"drive letter",
       {"A:set"},
       "file open error",
       "setforge: A:set.txt: drive letters are not supported\n"},
      {"name too long", {long_name}, "file name too long: at most 59 bytes", ""},
      {"question file cannot be created",
       {"dir"},
       "file open error",
       "setforge: dir.q: " + std::string(std::strerror(EISDIR)) + "\n"},
  };
  Put(long_name + ".txt", "x\n");
  Put(long_name + ".q", "old");
  Put("dir.txt", "x\n");
  std::filesystem::create_directory("dir.q");
  const std::string before = Entries();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome run = RunSetforge(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(Entries(), before);
  }
  EXPECT_EQ(Get(long_name + ".q"), "old");
}

TEST_F(SetforgeRun, TheNameLimitIsInBytes) {
  // Twenty kanji are sixty bytes of UTF-8: one byte too many, and the message says bytes.
  std::string name;
  for (int i = 0; i < 20; ++i) name += "\xe6\xbc\xa2"; // 漢
  Put(name + ".txt", "x\n");
  Outcome run = RunSetforge({name});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "file name too long: at most 59 bytes");
}

TEST_F(SetforgeRun, LongestNameFits) {
  const std::string name = Line(59, 'n');
  Put(name + ".txt", "x\n");
  Outcome run = RunSetforge({name, "ignored"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Get(name + ".q"), QuestionFile({"x"}));
}

TEST_F(SetforgeRun, TargetDirectoryNotWritable) {
  Put("ro/set.txt", "x\n");
  ASSERT_EQ(chmod("ro", 0555), 0);
  // Root writes into any directory: run the converter as an ordinary user then.
  int user = -1;
  if (geteuid() == 0) {
    user = 65534;
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  }
  Outcome run = RunSetforge({"ro/set"}, 0, user);
  chmod("ro", 0755);
  // A question file the user may not write is kept too, in a directory open to all.
  Put("rw/set.txt", "x\n");
  Put("rw/set.q", "read-only");
  ASSERT_EQ(chmod("rw", 0777), 0);
  ASSERT_EQ(chmod("rw/set.q", 0444), 0);
  Outcome read_only = RunSetforge({"rw/set"}, 0, user);
  if (user >= 0 && (run.status == 126 || run.status == 127))
    GTEST_SKIP() << "the build tree is out of an ordinary user's reach";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "file open error");
  // The directory is what refuses, so it is named.
  EXPECT_EQ(run.err, "setforge: ro/set.q: cannot create a file in the directory ro: " +
                         std::string(std::strerror(EACCES)) + "\n");
  EXPECT_EQ(Entries("ro"), "set.txt ");
  EXPECT_EQ(read_only.status, 1);
  EXPECT_EQ(read_only.out, "file open error");
  EXPECT_EQ(Get("rw/set.q"), "read-only");
  EXPECT_EQ(Entries("rw"), "set.q set.txt ");
}

TEST_F(SetforgeRun, FullDeviceIsAWriteError) {
  std::string source;
  for (int i = 0; i < 252; ++i) source += Line(100, 'q') + "\r\n";
  Put("set.txt", source);
  ASSERT_EQ(symlink("/dev/full", "set.q"), 0);
  Outcome run = RunSetforge({"set"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "file write error");
  EXPECT_TRUE(std::filesystem::is_symlink("set.q"));
}

TEST_F(SetforgeRun, ListsWhatItWroteIntoAFifo) {
  // A FIFO cannot be read back: the listing comes from the bytes written into it.
  Put("set.txt", "title\r\nnote\r\n");
  ASSERT_EQ(mkfifo("set.q", 0600), 0);
  std::string received;
  std::thread reader([&] { received = Get("set.q"); });
  Outcome run = RunSetforge({"set"});
  reader.join();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ExpectedListing({"title", "note"}));
  EXPECT_EQ(received, QuestionFile({"title", "note"}));
  EXPECT_EQ(Entries(), "set.q set.txt ");
}

TEST_F(SetforgeRun, SourceThatCannotBeReadKeepsTheOldQuestionFile) {
  // A file that opens but fails every read: a process's own memory at address 0.
  int probe = open("/proc/self/mem", O_RDONLY);
  char byte;
  bool fails = probe >= 0 && read(probe, &byte, 1) < 0 && errno == EIO;
  if (probe >= 0) close(probe);
  if (!fails) GTEST_SKIP() << "no file here that opens and then fails to read";
  ASSERT_EQ(symlink("/proc/self/mem", "set.txt"), 0);
  Put("set.q", "the old question file");
  Outcome run = RunSetforge({"set"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "file read error");
  EXPECT_EQ(Get("set.q"), "the old question file");
  EXPECT_EQ(Entries(), "set.q set.txt ");
}

TEST_F(SetforgeRun, FailedWriteKeepsTheOldQuestionFile) {
  std::string source;
  for (int i = 0; i < 252; ++i) source += Line(100, 'q') + "\r\n";
  Put("set.txt", source);
  Put("set.q", "the old question file");
  // Small enough to fail the question file, large enough for nothing else to matter.
  Outcome run = RunSetforge({"set"}, 4096);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "file write error");
  EXPECT_EQ(Get("set.q"), "the old question file");
  EXPECT_EQ(Entries(), "set.q set.txt ");
}

} // namespace
