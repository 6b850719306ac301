/*
 * Checks the dos stream calls byte by byte: text and binary reading, lines and numbers, writing,
 * the limit on open streams, and which files may be opened. Most tests put exact bytes into a
 * fresh directory, pass them through a stream and compare what comes back or what lies on disk. A
 * written file takes its final name only when fclose succeeds, so its contents are checked after
 * the close. Links, special nodes and a child process bring about the failures.
 */
#include "dos/dos_test_dir.h"
#include "dos/stdio.h"

#include <cerrno>
#include <cstring>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

namespace {

using StdioTest = DosTestDir;

// Reads from the current position, so it also collects what an earlier call left. The stream stays
// open and the caller closes it.
std::string ReadAllChars(dos::FILE* f) {
  std::string out;
  for (int c; (c = dos::fgetc(f)) != dos::Eof;) out += static_cast<char>(c);
  return out;
}

TEST_F(StdioTest, ReadModes) {
  struct {
    const char* what;
    std::string bytes;
    std::string text; // what "rt" delivers; "rb" delivers the bytes
  } cases[] = {
      {"CR LF line ends", "a\r\nb\r\n", "a\nb\n"},
      {"CR in the middle", "a\rb", "ab"},
      {"CR at the end", "ab\r", "ab"},
      {"CRs in a row", "\r\r\n", "\n"},
      {"0x1A first",
       "\x1a"
       "abc",
       ""},
      {"0x1A last", "abc\x1a", "abc"},
      {"0x1A twice",
       "a\x1a"
       "b\x1a"
       "c",
       "a"},
      {"empty file", "", ""},
      {"every other byte value", std::string("\0\x01\x7f\x80\xfe\xff", 6),
       std::string("\0\x01\x7f\x80\xfe\xff", 6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("IN.TXT", c.bytes);
    // Both spellings must read as text: a CR is dropped wherever it stands and 0x1A ends the
    // input.
    for (const char* mode : {"rt", "r"}) {
      dos::FILE* f = dos::fopen("IN.TXT", mode);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(ReadAllChars(f), c.text) << mode;
      // The end stays the end, also after a 0x1A with bytes behind it.
      EXPECT_EQ(dos::fgetc(f), dos::Eof);
      EXPECT_EQ(dos::fgetc(f), dos::Eof);
      EXPECT_EQ(dos::ferror(f), 0);
      EXPECT_EQ(dos::fclose(f), 0);
    }
    dos::FILE* f = dos::fopen("IN.TXT", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAllChars(f), c.bytes);
    EXPECT_EQ(dos::fclose(f), 0);
  }
}

TEST_F(StdioTest, LargeFileCrossesBufferBoundaries) {
  std::string bytes;
  // A period of 251 does not divide the usual buffer sizes, so a block lost or read twice shows:
  // byte 0 is 0, while byte 4096 is 4096 % 251 = 80. The pattern also holds CR and 0x1A, so the
  // file must be read as binary.
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i % 251);
  Put("BIG.BIN", bytes);
  dos::FILE* f = dos::fopen("BIG.BIN", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ReadAllChars(f), bytes);
  dos::fclose(f);
}

TEST_F(StdioTest, Fgets) {
  struct {
    const char* what;
    std::string bytes;
    // The size given to fgets, with one byte of it kept for the terminator: with 4, "abcdefgh\n"
    // comes as "abc", "def" and "gh\n".
    int n;
    std::vector<std::string> lines; // every read until the one that reports nothing
  } cases[] = {
      {"lines keep their line feed", "abc\r\ndef\n", 128, {"abc\n", "def\n"}},
      {"last line without line feed", "abc\ndef", 128, {"abc\n", "def"}},
      {"line of exactly n - 1 bytes", "abcd\nx", 5, {"abcd", "\n", "x"}},
      {"line of n - 2 bytes and its line feed", "abc\n", 5, {"abc\n"}},
      {"long line in pieces", "abcdefgh\n", 4, {"abc", "def", "gh\n"}},
      {"empty lines", "\n\n", 8, {"\n", "\n"}},
      {"empty file", "", 8, {}},
      {"0x1A ends the line",
       "ab\x1a"
       "cd\n",
       8,
       {"ab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("IN.TXT", c.bytes);
    dos::FILE* f = dos::fopen("IN.TXT", "rt");
    ASSERT_NE(f, nullptr);
    for (const std::string& line : c.lines) {
      // Must stay larger than the largest n in the table, 128.
      char buf[130];
      // The fill makes a missing terminator show up as extra Zs in the comparison.
      std::memset(buf, 'Z', sizeof buf);
      ASSERT_EQ(dos::fgets(buf, c.n, f), buf);
      EXPECT_EQ(std::string(buf), line);
    }
    // At the end of the input fgets returns null and stores nothing, not even a terminator.
    char untouched[8] = "keep";
    EXPECT_EQ(dos::fgets(untouched, c.n, f), nullptr);
    EXPECT_STREQ(untouched, "keep");
    dos::fclose(f);
  }
}

TEST_F(StdioTest, FgetsOfOneByteStoresOnlyTheEnd) {
  Put("IN.TXT", "abc");
  dos::FILE* f = dos::fopen("IN.TXT", "rt");
  char buf[4] = "xyz";
  // One byte has room for the terminator alone, so nothing is read and 'a' is still next.
  EXPECT_EQ(dos::fgets(buf, 1, f), buf);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(dos::fgetc(f), 'a');
  dos::fclose(f);
}

TEST_F(StdioTest, FscanfNumbers) {
  struct {
    std::string bytes;
    int result;
    int a, b;
    int next; // the byte the following fgetc returns
  } cases[] = {
      {"272 400", 2, 272, 400, dos::Eof},
      {" 272\n400\n", 2, 272, 400, '\n'},
      {"\r\n272\r\n400\r\n", 2, 272, 400, '\n'},
      {"272 400X", 2, 272, 400, 'X'},
      {"2 7 2", 2, 2, 7, ' '},
      {"-5 +6", 2, -5, 6, dos::Eof},
      {"272", 1, 272, -1, dos::Eof},
      {"272 x", 1, 272, -1, 'x'},
      {"x 400", 0, -1, -1, 'x'},
      {"", dos::Eof, -1, -1, dos::Eof},
      {"   ", dos::Eof, -1, -1, dos::Eof},
      {"99999999999 1", 2, 2147483647, 1, dos::Eof}, // saturates rather than overflow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Put("HDR.TXT", c.bytes);
    dos::FILE* f = dos::fopen("HDR.TXT", "rt");
    ASSERT_NE(f, nullptr);
    // -1 marks a number that was never stored: "272 x" sets a, and b stays -1.
    int a = -1, b = -1;
    EXPECT_EQ(dos::fscanf(f, "%d %d", &a, &b), c.result);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    // The byte that ends a number must remain unread: after "272 400X" the next one is 'X'.
    EXPECT_EQ(dos::fgetc(f), c.next);
    dos::fclose(f);
  }
}

TEST_F(StdioTest, FscanfLeavesTheRestForBinaryReads) {
  // The length is given because the bytes include a zero, which would end a plain C string.
  Put("PIC.GT3", std::string("8 2\n\x00\x1a\r\xff", 8));
  dos::FILE* f = dos::fopen("PIC.GT3", "rb");
  int w = 0, h = 0;
  ASSERT_EQ(dos::fscanf(f, "%d %d", &w, &h), 2);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 2);
  // fscanf took only "8 2". The line feed after the number is still there, and 0x1A and CR come
  // through because the stream is binary.
  EXPECT_EQ(ReadAllChars(f), std::string("\n\x00\x1a\r\xff", 5));
  dos::fclose(f);
}

TEST_F(StdioTest, WriteModes) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  dos::FILE* f = dos::fopen("ALL.BIN", "wb");
  ASSERT_NE(f, nullptr);
  // b is unsigned so that it compares equal to the value fputc returns, 0 to 255; a signed char
  // would turn 0xFF into -1.
  for (unsigned char b : all) EXPECT_EQ(dos::fputc(b, f), b);
  EXPECT_EQ(dos::ferror(f), 0);
  EXPECT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(Get("ALL.BIN"), all);

  f = dos::fopen("LINES.TXT", "w"); // text by default, as on DOS
  ASSERT_NE(f, nullptr);
  for (char ch : std::string("a\nb\n")) dos::fputc(ch, f);
  EXPECT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(Get("LINES.TXT"), "a\r\nb\r\n");

  EXPECT_EQ(dos::fputc('x', nullptr), dos::Eof);
  f = dos::fopen("ALL.BIN", "rb");
  EXPECT_EQ(dos::fputc('x', f), dos::Eof); // a read stream takes no writes
  dos::fclose(f);
}

TEST_F(StdioTest, WriteReplacesOnlyOnClose) {
  Put("SET.Q", "old");
  // Permissions set by hand, so the check after the close can tell whether the new file took them
  // over from the old one.
  chmod("SET.Q", 0640);
  dos::FILE* f = dos::fopen("SET.Q", "wb");
  ASSERT_NE(f, nullptr);
  dos::fputc('n', f);
  EXPECT_EQ(Get("SET.Q"), "old"); // still the old file while the new one is written
  EXPECT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(Get("SET.Q"), "n");
  struct stat st;
  ASSERT_EQ(stat("SET.Q", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), "SET.Q ");
}

TEST_F(StdioTest, WriteThroughSymbolicLinkKeepsTheLink) {
  Put("real/SET.Q", "old");
  ASSERT_EQ(symlink("real/SET.Q", "LINK.Q"), 0);
  dos::FILE* f = dos::fopen("LINK.Q", "wb");
  ASSERT_NE(f, nullptr);
  dos::fputc('n', f);
  ASSERT_EQ(dos::fclose(f), 0);
  // Renaming a new file onto LINK.Q itself would replace the link, so the file it points to has to
  // be the one replaced.
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.Q"));
  EXPECT_EQ(Get("real/SET.Q"), "n");
  EXPECT_EQ(Entries("real"), "SET.Q ");
}

TEST_F(StdioTest, FullDeviceFailsTheWrite) {
  // Every write to /dev/full fails for lack of space.
  ASSERT_EQ(symlink("/dev/full", "FULL.Q"), 0);
  dos::FILE* f = dos::fopen("FULL.Q", "wb");
  ASSERT_NE(f, nullptr);
  int failed_at = -1;
  // Buffered bytes can be accepted before the device refuses them, so the loop allows 20000 tries
  // for the error to reach fputc.
  for (int i = 0; i < 20000 && failed_at < 0; ++i)
    if (dos::fputc('x', f) == dos::Eof) failed_at = i;
  EXPECT_GE(failed_at, 0);
  EXPECT_NE(dos::ferror(f), 0);
  // The earlier error must still be reported by the close, or a caller that checks only fclose
  // would miss it.
  EXPECT_EQ(dos::fclose(f), dos::Eof);
  EXPECT_TRUE(std::filesystem::is_symlink("FULL.Q"));
}

TEST_F(StdioTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  Put("SET.Q", "the old question file");
  // The size limit holds for a whole process, and an ordinary user cannot raise a hard limit
  // again, so a child takes it on.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A file size limit fails the write the way a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    // 100 bytes, far below the 10000 written. With the signal ignored, a write past the limit
    // returns an error instead of killing the child.
    struct rlimit limit = {100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    dos::FILE* f = dos::fopen("SET.Q", "wb");
    // _exit leaves at once, without running the exit handlers copied from the parent. Status 10
    // means the open failed, 11 that the close gave an unexpected result.
    if (!f) _exit(10);
    for (int i = 0; i < 10000; ++i) dos::fputc('x', f);
    // The left side runs first, so ferror is asked about a stream already closed and must give 0.
    _exit(dos::fclose(f) == dos::Eof && dos::ferror(f) == 0 ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A child ended by a signal has no exit status to compare.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Get("SET.Q"), "the old question file");
  EXPECT_EQ(Entries(), "SET.Q ");
}

TEST_F(StdioTest, PoolOfStreams) {
  Put("A.TXT", "a");
  std::vector<dos::FILE*> open;
  // The cap of 100 ends the loop even if fopen never runs out of streams.
  for (dos::FILE* f; (f = dos::fopen("A.TXT", "rt")) != nullptr && open.size() < 100;)
    open.push_back(f);
  EXPECT_EQ(open.size(), 15u);
  EXPECT_TRUE(dos::LastOpenFailure().failed);
  // This is the failure of the fopen that ended the loop.
  EXPECT_STREQ(dos::LastOpenFailure().reason, std::strerror(EMFILE));
  EXPECT_EQ(dos::fclose(open.back()), 0);
  EXPECT_EQ(dos::fclose(open.back()), dos::Eof); // closed twice
  open.pop_back();
  // 15 were opened and one is closed already, so 14 remain.
  EXPECT_EQ(dos::fcloseall(), 14);
  EXPECT_EQ(dos::fclose(nullptr), dos::Eof);
  EXPECT_EQ(dos::fgetc(nullptr), dos::Eof);
}

TEST_F(StdioTest, OnlyARegularFileOpensForReading) {
  // Private nodes of the zero and null devices; a FIFO nobody writes, which a blocking open
  // would wait on for ever; links to each.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(mknod("ZERO", S_IFCHR | 0666, makedev(1, 5)), 0);
    ASSERT_EQ(mknod("NULL", S_IFCHR | 0666, makedev(1, 3)), 0);
    // Shows that the check looks at what a link leads to; GOOD.Q below shows that a link to a
    // regular file is accepted.
    ASSERT_EQ(symlink("ZERO", "QUIZ.CFG"), 0);
  }
  ASSERT_EQ(mkfifo("PIPE.Q", 0600), 0);
  ASSERT_EQ(symlink("PIPE.Q", "LINKED.Q"), 0);
  std::filesystem::create_directory("DIR.Q");
  Put("FILE.Q", "x");
  ASSERT_EQ(symlink("FILE.Q", "GOOD.Q"), 0);
  struct {
    const char* name;
    const char* reason; // nullptr: it opens
    bool needs_root;
  } cases[] = {
      {"PIPE.Q", "it is a FIFO, not a file", false},
      {"LINKED.Q", "it is a FIFO, not a file", false},
      {"DIR.Q", std::strerror(EISDIR), false},
      {"ZERO", "it is a device, not a file", true},
      {"NULL", "it is a device, not a file", true},
      {"QUIZ.CFG", "it is a device, not a file", true},
      {"FILE.Q", nullptr, false},
      {"GOOD.Q", nullptr, false},
  };
  for (const auto& c : cases) {
    if (c.needs_root && !root) continue; // mknod needs root: those nodes were not made
    for (const char* mode : {"rt", "rb"}) {
      SCOPED_TRACE(std::string(c.name) + " " + mode);
      dos::FILE* f = dos::fopen(c.name, mode);
      // Rows without a reason must open and deliver the file's only byte.
      if (!c.reason) {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(dos::fgetc(f), 'x');
        dos::fclose(f);
        continue;
      }
      EXPECT_EQ(f, nullptr);
      EXPECT_TRUE(dos::LastOpenFailure().failed);
      EXPECT_STREQ(dos::LastOpenFailure().reason, c.reason);
    }
  }
}

TEST_F(StdioTest, UnsupportedMode) {
  // The file exists, so the failure can only come from the mode.
  Put("A.TXT", "a");
  EXPECT_EQ(dos::fopen("A.TXT", "r+"), nullptr);
  EXPECT_STREQ(dos::LastOpenFailure().reason, "unsupported open mode");
}

} // namespace
