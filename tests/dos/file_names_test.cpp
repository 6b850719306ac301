/*
 * Checks how dos::fopen finds a file from a DOS name: backslashes, letter case, double-byte
 * characters, drive letters and missing directories. The tests that open files put them in a fresh
 * working directory, open them under another spelling, and compare the bytes read or the reason
 * kept in dos::LastOpenFailure. The last test calls dos::SameDosName directly and needs no files.
 */
#include "dos/dos_test_dir.h"
#include "dos/file_names.h"
#include "dos/stdio.h"

#include <cerrno>
#include <cstring>

namespace {

using FileNamesTest = DosTestDir;

// Turns both outcomes into one string, so a table row can expect either: the file's bytes, or the
// failure's reason in parentheses.
std::string ReadName(const char* name) {
  dos::FILE* f = dos::fopen(name, "rb");
  if (!f) return std::string("(") + dos::LastOpenFailure().reason + ")";
  std::string out;
  // c is an int so that a byte 0xFF is not taken for Eof.
  for (int c; (c = dos::fgetc(f)) != dos::Eof;) out += static_cast<char>(c);
  dos::fclose(f);
  return out;
}

TEST_F(FileNamesTest, OpenForReading) {
  Put("SETS/QUIZ1.Q", "upper");
  Put("sets2/Mixed.Txt", "mixed");
  Put("\x95\x5c.TXT", "kanji"); // 表: its trail byte is a backslash
  // "Twice.Q" matches neither spelling exactly; 'T' (0x54) sorts before 't' (0x74), so TWICE.Q is
  // the one opened.
  Put("TWICE.Q", "upper twice");
  Put("twice.q", "lower twice");
  std::filesystem::create_directory("DIR");
  const std::string missing = "(" + std::string(std::strerror(ENOENT)) + ")";
  const std::string directory = "(" + std::string(std::strerror(EISDIR)) + ")";
  struct {
    const char* name;
    std::string result;
  } cases[] = {
      {"SETS\\QUIZ1.Q", "upper"},
      {"sets\\quiz1.q", "upper"},
      {"Sets/Quiz1.q", "upper"},
      {"SETS2\\MIXED.TXT", "mixed"},
      {".\\SETS\\.\\..\\SETS\\\\QUIZ1.Q", "upper"},
      {"\x95\x5c.txt", "kanji"},
      {"twice.q", "lower twice"}, // as written wins
      {"Twice.Q", "upper twice"}, // else the first in byte order
      {"A:QUIZ1.Q", "(drive letters are not supported)"},
      {"c:\\SETS\\QUIZ1.Q", "(drive letters are not supported)"},
      {"SETS\\NOSUCH.Q", missing},
      {"NOSUCH\\QUIZ1.Q", missing},
      {"", missing},
      {"DIR", directory},
      {"dir", directory},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadName(c.name), c.result) << c.name;
  }
}

TEST_F(FileNamesTest, AbsoluteNamesAreLookedUpToo) {
  Put("SETS/QUIZ1.Q", "upper");
  // The directory on disk is SETS, so the directories in an absolute name are matched without
  // regard to case as well.
  std::string name = (dir_ / "sets" / "quiz1.q").string();
  EXPECT_EQ(ReadName(name.c_str()), "upper");
}

TEST_F(FileNamesTest, LastOpenFailureNamesTheFile) {
  EXPECT_EQ(dos::fopen("SETS\\NONE.Q", "rt"), nullptr);
  EXPECT_TRUE(dos::LastOpenFailure().failed);
  EXPECT_STREQ(dos::LastOpenFailure().name, "SETS\\NONE.Q");
  EXPECT_STREQ(dos::LastOpenFailure().reason, std::strerror(ENOENT));
  Put("ONE.Q", "1");
  dos::FILE* f = dos::fopen("one.q", "rt");
  ASSERT_NE(f, nullptr);
  // A successful open clears the failure left by the one before.
  EXPECT_FALSE(dos::LastOpenFailure().failed);
  dos::fclose(f);
}

TEST_F(FileNamesTest, CreatingReplacesTheNameInAnotherCase) {
  Put("SETS/QUIZ1.Q", "old");
  dos::FILE* f = dos::fopen("sets\\quiz1.q", "wb");
  ASSERT_NE(f, nullptr);
  dos::fputc('n', f);
  ASSERT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(Get("SETS/QUIZ1.Q"), "n");
  // A single entry shows that the old spelling was kept and no quiz1.q was added beside it.
  EXPECT_EQ(Entries("SETS"), "QUIZ1.Q ");

  f = dos::fopen("sets\\new.q", "wb"); // a new name is taken as written
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dos::fclose(f), 0);
  EXPECT_EQ(Entries("SETS"), "QUIZ1.Q new.q ");
}

TEST_F(FileNamesTest, CreatingFailsWithoutItsDirectory) {
  EXPECT_EQ(dos::fopen("NODIR\\NEW.Q", "wb"), nullptr);
  EXPECT_STREQ(dos::LastOpenFailure().reason, std::strerror(ENOENT));
  EXPECT_EQ(dos::fopen("A:NEW.Q", "wb"), nullptr);
  std::filesystem::create_directory("DIR");
  EXPECT_EQ(dos::fopen("dir", "wb"), nullptr);
  EXPECT_STREQ(dos::LastOpenFailure().reason, std::strerror(EISDIR));
  Put("PLAIN", "x");
  EXPECT_EQ(dos::fopen("PLAIN\\NEW.Q", "wb"), nullptr); // a file is no directory
  // None of the four failed opens left a file here.
  EXPECT_EQ(Entries(), "DIR PLAIN ");
}

TEST(SameDosName, FoldsOnlySingleByteLetters) {
  EXPECT_TRUE(dos::SameDosName("QUIZ.CFG", "quiz.cfg"));
  EXPECT_FALSE(dos::SameDosName("QUIZ.CFG", "quiz.cf"));
  // 83h 41h (ア) and 83h 61h (ャ) differ only in what would be a letter's case.
  EXPECT_FALSE(dos::SameDosName("\x83\x41", "\x83\x61"));
  // The literals are split because a and A are hex digits and would otherwise extend the \x41
  // escape.
  EXPECT_TRUE(dos::SameDosName("\x83\x41"
                               "a",
                               "\x83\x41"
                               "A"));
}

} // namespace
