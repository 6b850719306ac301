/*
 * Tests the script language in two layers: ParseKey, which turns a key name into a PC-98 code, and
 * ParseScript, which turns text into commands or a list of errors with line numbers. Good input is
 * checked field by field, down to the line a command came from. Bad input must fail with one error
 * for each bad line. Scripts and error lists are fresh for each parse, so results can't mix.
 */
#include "host/script.h"

#include <gtest/gtest.h>

namespace {

using host::CommandKind;

TEST(ScriptKeys, NamesGiveThePc98Codes) {
  struct Case {
    const char* name;
    std::uint8_t code;
  } cases[] = {
      {"ESC", 0x00},   {"RETURN", 0x1C}, {"SHIFT", 0x70}, {"CTRL", 0x74}, {"TAB", 0x0F},
      {"SPACE", 0x34}, {"BS", 0x0E},     {"UP", 0x3A},    {"LEFT", 0x3B}, {"RIGHT", 0x3C},
      {"DOWN", 0x3D},  {"KP0", 0x4E},    {"KP1", 0x4A},   {"KP3", 0x4C},  {"KP4", 0x46},
      {"KP7", 0x42},   {"KP9", 0x44},    {"1", 0x01},     {"9", 0x09},    {"0", 0x0A},
      {"F1", 0x62},    {"F10", 0x6B},    {"0x00", 0x00},  {"0x7F", 0x7F}, {"return", 0x1C},
      {"ins", 0x38},   {"KP+", 0x49},    {"Help", 0x3F},  {"GRPH", 0x73}, {"yen", 0x0D},
  };
  for (const Case& c : cases) {
    // 0xFF is outside the codes a script can name, which end at 0x7F, so a ParseKey that returns
    // true without storing a code is caught.
    std::uint8_t code = 0xFF;
    EXPECT_TRUE(host::ParseKey(c.name, code)) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
  // The letters by their rows of the keyboard, each row's codes running on.
  struct Row {
    const char* letters;
    std::uint8_t first;
  } rows[] = {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1D}, {"ZXCVBNM", 0x29}};
  // Q is 0x10 and P, nine places on, is 0x19; the next row starts at 0x1D, not at 0x1A, so each
  // row needs its own first code.
  for (const Row& r : rows)
    for (int i = 0; r.letters[i]; ++i) {
      std::uint8_t code = 0xFF;
      EXPECT_TRUE(host::ParseKey(std::string(1, r.letters[i]), code));
      EXPECT_EQ(code, r.first + i) << r.letters[i];
    }
  // Mostly near misses: F11 is one past the last function key, 0x80 one past the last code, and
  // F01 has a leading zero. The key called RETURN does not answer to ENTER.
  for (const char* bad :
       {"", "F0", "F01", "F11", "KP", "KP10", "0x80", "0x", "0xZZ", "0x123", "AB", "ENTER"}) {
    std::uint8_t code;
    EXPECT_FALSE(host::ParseKey(bad, code)) << bad;
  }
}

TEST(Script, ReadsCommandsCommentsAndFileNames) {
  host::Script script;
  std::vector<host::ScriptError> errors;
  // The text mixes a UTF-8 byte order mark, CRLF and LF endings, indentation, capitals and a last
  // line without a newline. The messages after the macro are evaluated only on failure, so
  // errors[0] is not touched while the list is empty.
  ASSERT_TRUE(host::ParseScript("\xEF\xBB\xBF# heading\r\n"
                                "run\r\n"
                                "  WAIT 250   # a quarter second\n"
                                "\n"
                                "tap kp1\n"
                                "down SHIFT\n"
                                "up 0x70\n"
                                "png shots/title #1.png # the name runs to the comment\n"
                                "text name#with-hash.txt\n"
                                "state s.json\n"
                                "terminal 2  wide cells.txt",
                                script, errors))
      << errors[0].line << ": " << errors[0].message;
  ASSERT_EQ(script.commands.size(), 9u);
  const auto& c = script.commands;
  EXPECT_EQ(c[0].kind, CommandKind::Run);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, CommandKind::Wait);
  EXPECT_EQ(c[1].ms, 250);
  EXPECT_EQ(c[2].kind, CommandKind::Tap);
  EXPECT_EQ(c[2].code, 0x4A);
  EXPECT_EQ(c[2].line, 5);
  EXPECT_EQ(c[3].kind, CommandKind::Down);
  EXPECT_EQ(c[4].kind, CommandKind::Up);
  EXPECT_EQ(c[4].code, 0x70);
  // A # after a space starts a comment, even the one in "#1.png", so the name ends at "title". In
  // the next name the # follows a letter and stays.
  EXPECT_EQ(c[5].file, "shots/title");
  EXPECT_EQ(c[6].file, "name#with-hash.txt");
  EXPECT_EQ(c[7].file, "s.json");
  EXPECT_EQ(c[8].kind, CommandKind::Terminal);
  EXPECT_EQ(c[8].ambiguous, 2);
  EXPECT_EQ(c[8].file, "wide cells.txt");
  EXPECT_TRUE(script.NeedsFont());
}

TEST(Script, QuotedFileNamesAreTakenWhole) {
  // The strings are escaped twice, once for C++ and once for the script: the script sees
  // "back\\slash" and takes it as one backslash, while "a\b" keeps its backslash because b is not
  // an escape.
  struct {
    const char* line;
    const char* file;
  } cases[] = {
      {"png \"out #1/title.png\"", "out #1/title.png"},
      {"text \"say \\\"hi\\\".txt\"   # a comment after it", "say \"hi\".txt"},
      {"state \" spaces at both ends \"", " spaces at both ends "},
      {"png \"back\\\\slash\"", "back\\slash"},
      {"png \"a\\b\"", "a\\b"}, // any other backslash stands for itself
      {"PNG \"#\"", "#"},
      {"png a\"b", "a\"b"}, // a quote inside an unquoted name is part of it, as before
  };
  for (const auto& c : cases) {
    host::Script script;
    std::vector<host::ScriptError> errors;
    ASSERT_TRUE(host::ParseScript(c.line, script, errors)) << c.line << ": " << errors[0].message;
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].file, c.file) << c.line;
  }
  // In the last of these the backslash escapes the closing quote, so the name never ends. The
  // others lack a closing quote, have text after it, or give an empty name.
  for (const char* bad : {"png \"no closing quote", "png \"a\" b", "png \"\"", "png \"a\\\""}) {
    host::Script script;
    std::vector<host::ScriptError> errors;
    EXPECT_FALSE(host::ParseScript(bad, script, errors)) << bad;
    ASSERT_EQ(errors.size(), 1u) << bad;
    EXPECT_EQ(errors[0].line, 1);
  }
}

TEST(Script, AZeroByteIsToldAsSuch) {
  host::Script script;
  std::vector<host::ScriptError> errors;
  // The length is given because a plain C string would end at the first zero byte; 12 takes in
  // both of them and leaves off the last newline. Columns count from 1 and start again on the next
  // line.
  EXPECT_FALSE(host::ParseScript(std::string("run\0\ntap\0KP1\n", 12), script, errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].line, 1);
  EXPECT_EQ(errors[0].message, "a zero byte (NUL) at column 4; a script is text");
  EXPECT_EQ(errors[1].message, "a zero byte (NUL) at column 4; a script is text");
}

TEST(Script, MalformedLinesAreAllReported) {
  const char* bad[] = {"jump",
                       "run now",
                       "wait",
                       "wait -1",
                       "wait 10ms",
                       "wait 1000000001",
                       "tap",
                       "down NOKEY",
                       "text",
                       "png   ",
                       "terminal",
                       "terminal 2",
                       "terminal 3 t.txt",
                       "terminal t.txt"};
  for (const char* line : bad) {
    host::Script script;
    std::vector<host::ScriptError> errors;
    EXPECT_FALSE(host::ParseScript(std::string("run\n") + line + "\nrun\n", script, errors))
        << line;
    ASSERT_EQ(errors.size(), 1u) << line;
    EXPECT_EQ(errors[0].line, 2) << line;
    EXPECT_FALSE(errors[0].message.empty());
  }
  host::Script script;
  std::vector<host::ScriptError> errors;
  // The longest wait allowed; one millisecond more is among the bad lines above.
  EXPECT_TRUE(host::ParseScript("wait 1000000000\nstate s\n", script, errors));
  EXPECT_FALSE(script.NeedsFont()); // text and state dumps need no glyphs
}

} // namespace
