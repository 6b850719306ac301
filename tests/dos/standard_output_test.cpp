/*
 * Checks that the DOS output and key calls act on the console given to dos::SetConsole, and that
 * dos::exit closes open streams and throws pc98::ProgramExit. The fixture installs a recording
 * console before each of its tests; the last test runs with none installed.
 */
#include "dos/console.h"
#include "dos/dos_test_dir.h"
#include "dos/stdio.h"
#include "pc98/machine.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class RecordingConsole : public dos::Console {
public:
  void Write(const char* bytes, int count) override {
    text.append(bytes, static_cast<size_t>(count));
    ++writes;
  }
  void Clear() override { ++clears; }
  int GetKey() override { return 'k'; }

  std::string text;
  int writes = 0, clears = 0;
};

class StandardOutput : public DosTestDir {
protected:
  void SetUp() override {
    DosTestDir::SetUp();
    dos::SetConsole(&console_);
  }
  void TearDown() override {
    // dos keeps the address of console_, so it is taken back before the fixture destroys that
    // member.
    dos::SetConsole(nullptr);
    DosTestDir::TearDown();
  }
  RecordingConsole console_;
};

TEST_F(StandardOutput, GoesToTheInstalledConsole) {
  EXPECT_EQ(&dos::CurrentConsole(), &console_);
  // "record 7" and the line feed make 9 characters, the count printf returns.
  EXPECT_EQ(dos::printf("%s %d\n", "record", 7), 9);
  dos::puts("line");
  dos::clrscr();
  EXPECT_EQ(dos::getch(), 'k');
  EXPECT_EQ(console_.text, "record 7\nline\n");
  EXPECT_EQ(console_.clears, 1);
}

TEST_F(StandardOutput, LongOutputIsNotCut) {
  std::string record(5000, 'r');
  // 5000 characters and two brackets.
  EXPECT_EQ(dos::printf("[%s]", record.c_str()), 5002);
  EXPECT_EQ(console_.text, "[" + record + "]");
}

TEST_F(StandardOutput, ExitClosesStreamsAndCarriesTheStatus) {
  dos::FILE* f = dos::fopen("OUT.Q", "wb");
  ASSERT_NE(f, nullptr);
  dos::fputc('q', f);
  try {
    dos::exit(3);
    // Reached only if exit returns instead of throwing.
    FAIL() << "exit returned";
  } catch (const pc98::ProgramExit& e) {
    EXPECT_EQ(e.status, 3);
  }
  EXPECT_EQ(Get("OUT.Q"), "q");        // written out, as the run time does on exit
  EXPECT_EQ(dos::fclose(f), dos::Eof); // already closed
}

TEST(DefaultConsole, NeverWaits) {
  dos::SetConsole(nullptr);
  dos::clrscr();
  EXPECT_EQ(dos::getch(), -1);
}

} // namespace
