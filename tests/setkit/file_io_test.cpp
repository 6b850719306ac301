// Writes that replace a file whole, and leave what is not a plain file in place.

#include "set_fixture.h"
#include "tools/setkit/file_io.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace setkit_test {
namespace {

namespace fs = std::filesystem;

TEST(WriteWholeFile, ReplacesARegularFileAndLeavesNoTemporaryBehind) {
  TempDir dir;
  WriteFile(dir.File("out.txt"), "older and longer");
  std::string why;
  // The new text is shorter than the old, so bytes left over from the old file would show.
  ASSERT_TRUE(setkit::WriteWholeFile(dir.File("out.txt"), "new", why)) << why;
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "new");
  // Counts the directory's entries: a temporary file left behind would make two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path().string()), fs::directory_iterator()),
            1);
}

TEST(WriteWholeFile, KeepsASymbolicLinkAndReplacesTheFileItNames) {
  TempDir dir;
  WriteFile(dir.File("real.txt"), "older");
  fs::create_symlink(dir.File("real.txt"), dir.File("link.txt"));
  std::string why;
  // Renaming a new file onto the link would turn it into a regular file and leave real.txt old.
  ASSERT_TRUE(setkit::WriteWholeFile(dir.File("link.txt"), "new", why)) << why;
  EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
  EXPECT_EQ(ReadFile(dir.File("real.txt")), "new");
}

TEST(WriteWholeFile, WritesIntoAPipeInsteadOfReplacingIt) {
  TempDir dir;
  std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for writing waits for a reader, so the reader needs its own thread.
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    received = buf.str();
  });
  std::string why;
  // EXPECT, not ASSERT: returning before join would destroy a running thread and end the program.
  EXPECT_TRUE(setkit::WriteWholeFile(fifo, "through the pipe", why)) << why;
  // Only after join may received be read.
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(WriteWholeFile, ReportsADirectoryThatIsNotThere) {
  TempDir dir;
  std::string why;
  EXPECT_FALSE(setkit::WriteWholeFile(dir.File("absent/out.txt"), "x", why));
  EXPECT_EQ(why, "No such file or directory");
}

} // namespace
} // namespace setkit_test
