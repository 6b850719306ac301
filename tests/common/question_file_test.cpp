/*
 * Checks the byte scrambling and the field reader that question files depend on. Stored scrambles
 * plain records, ReadFields writes them to SET.Q and then calls ReadField once per size on a
 * single open stream. What one call leaves unread therefore turns up in the next field. The open
 * mode is part of each case because text mode changes which stored bytes reach the reader.
 */
#include "common/question_file.h"
#include "dos/dos_test_dir.h"
#include "dos/stdio.h"

#include <cstring>

namespace {

using QuestionFileTest = DosTestDir;

// Both directions must hold, which makes the mapping one to one. The two checks after the loop can
// then pass together only if Terminator is the byte 0xFF, so the end of the file reads as a
// terminator.
TEST(Scramble, IsInverseForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    auto plain = static_cast<std::uint8_t>(b);
    EXPECT_EQ(UnscrambleByte(ScrambleByte(plain)), plain);
    EXPECT_EQ(ScrambleByte(UnscrambleByte(plain)), plain);
  }
  EXPECT_EQ(UnscrambleByte(Terminator), 0);
  EXPECT_EQ(UnscrambleByte(0xFF), 0); // the end-of-file value's low byte
}

std::string Stored(const std::string& plain) {
  std::string out;
  for (unsigned char b : plain) out += static_cast<char>(ScrambleByte(b));
  return out;
}

// Reads fields of the given sizes one after another and shows each: its content up to the
// terminator, or the whole field marked unterminated.
std::vector<std::string> ReadFields(const std::string& file, const char* mode,
                                    std::vector<int> sizes) {
  DosTestDir::Put("SET.Q", file);
  dos::FILE* in = dos::fopen("SET.Q", mode);
  std::vector<std::string> out;
  for (int size : sizes) {
    char field[200];
    // The nonzero fill makes a missing terminator visible and leaves a guard byte at field[size];
    // sizes must therefore stay below 200.
    std::memset(field, '#', sizeof field);
    ReadField(in, field, size);
    size_t length = 0;
    while (length < static_cast<size_t>(size) && field[length]) ++length;
    out.push_back(length < static_cast<size_t>(size) ? std::string(field, length)
                                                     : "UNTERMINATED:" + std::string(field, size));
    EXPECT_EQ(field[size], '#') << "wrote past the field";
  }
  dos::fclose(in);
  return out;
}

// In the long-choice case the first read takes 65 of the 70 bytes, the second gets the remaining
// `ccccc` and the terminator, and the third gets `two`; `three` is never reached.
TEST_F(QuestionFileTest, ReadFieldTable) {
  std::string c64(64, 'c'), c65(65, 'c'), c70(70, 'c');
  struct {
    const char* what;
    std::string plain; // records joined by their zero bytes
    const char* mode;
    std::vector<int> sizes;
    std::vector<std::string> fields;
  } cases[] = {
      {"records in order", std::string("title\0note\0", 11), "rb", {65, 52}, {"title", "note"}},
      {"empty record takes one byte", std::string("\0x\0", 3), "rb", {65, 65}, {"", "x"}},
      {"64 bytes fill a 65-byte field", c64 + '\0' + "next" + '\0', "rb", {65, 65}, {c64, "next"}},
      {"65 bytes leave the terminator to the next read",
       c65 + '\0' + "next" + '\0',
       "rb",
       {65, 65, 65},
       {"UNTERMINATED:" + c65, "", "next"}},
      {"a long choice shifts the fields after it",
       c70 + '\0' + "two" + '\0' + "three" + '\0',
       "rb",
       {65, 65, 65},
       {"UNTERMINATED:" + c70.substr(0, 65), "ccccc", "two"}},
      {"past the end fields are empty",
       std::string("last\0", 5),
       "rb",
       {65, 65, 3},
       {"last", "", ""}},
      // Plain 0x0E is stored 0x0D, which text mode drops; plain 0x1B is stored 0x1A, which
      // ends the file for a text-mode reader.
      {"stored 0x0D dropped in text mode",
       std::string("a\x0e"
                   "b\0",
                   4),
       "rt",
       {65},
       {"ab"}},
      {"stored 0x0D kept in binary mode",
       std::string("a\x0e"
                   "b\0",
                   4),
       "rb",
       {65},
       {"a\x0e"
        "b"}},
      {"stored 0x1A ends the file in text mode",
       std::string("a\x1b"
                   "b\0c\0",
                   6),
       "rt",
       {65, 65},
       {"a", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadFields(Stored(c.plain), c.mode, c.sizes), c.fields);
  }
}

TEST_F(QuestionFileTest, TakesExactlyTheBytesOfOneRecord) {
  // Z is appended unscrambled as a marker: the field has room for 8 bytes, yet the read must stop
  // after the record's three.
  Put("SET.Q", Stored(std::string("ab\0", 3)) + "Z");
  dos::FILE* in = dos::fopen("SET.Q", "rb");
  char field[8];
  ReadField(in, field, sizeof field);
  EXPECT_STREQ(field, "ab");
  EXPECT_EQ(dos::fgetc(in), 'Z');
  dos::fclose(in);
}

} // namespace
