// Each problem setkit check looks for, on a clean set changed in one place, with the exact
// lines it reports.

#include "set_fixture.h"
#include "text/utf8.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace setkit_test {
namespace {

using Lines = std::vector<std::string>;

// The form a fixture's input takes. It decides the encoding that change works in, how the lines
// are joined into bytes, and the file name that the expected messages begin with.
enum class Input { ShiftJisSource, Utf8Source, QuestionFile };

// One row of the table: a clean set, the change that spoils it and the report that must follow.
// Build turns input, change and raw into the file's bytes; expected is what CheckLines must return
// for them.
struct Fixture {
  const char* name;
  Input input;
  // Must not be empty, since Build calls it without a test and an empty std::function throws. A
  // fixture with nothing to change gives a lambda that does nothing.
  std::function<void(Lines&)> change; // on the lines (or records) in the input's encoding
  // The whole report in order, not a selection from it; an empty list means that nothing may be
  // reported. For a UTF-8 source the leading note is left out, because the test removes it first.
  Lines expected;
  // For changes that no edit of a single line can make, such as one to the line ends. It may stay
  // null, and Build then returns the joined bytes as they are.
  std::function<std::string(std::string)> raw = nullptr; // on the file's bytes, last
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Fixture's namespace.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Fixture& f, std::ostream* os) {
  *os << f.name;
}

// CheckLines is given just this name and the bytes, and every expected message starts with the
// name, so a change here means a change throughout the table.
std::string FileName(Input input) {
  switch (input) {
  case Input::ShiftJisSource:
    return "set.txt";
  case Input::Utf8Source:
    return "set.utf8.txt";
  case Input::QuestionFile:
    return "set.q";
  }
  // Reached only if the value is none of the enumerators; without it the function would then run
  // off its end.
  return "";
}

std::string Build(const Fixture& f) {
  Lines lines = CleanSet();
  // The conversion comes before the change, so that a UTF-8 fixture can put plain UTF-8 literals,
  // or a deliberately bad byte such as 0xFF, into the lines. Converted afterwards, those would be
  // taken for Shift-JIS.
  if (f.input == Input::Utf8Source)
    for (std::string& l : lines) l = text::SjisToUtf8(l);
  f.change(lines);
  // A question file is built from records, so a fixture's bytes are given unscrambled and the
  // messages can name both values, as with 0x1B stored as 0x1A. UTF-8 sources are joined with LF,
  // Shift-JIS sources with JoinLines' own default.
  std::string bytes = f.input == Input::QuestionFile ? QuestionFileOf(lines)
                      : f.input == Input::Utf8Source ? JoinLines(lines, "\n")
                                                     : JoinLines(lines);
  // Applied last, so it sees line ends, and in a question file it would see the stored bytes.
  return f.raw ? f.raw(bytes) : bytes;
}

// Line index helpers: record numbers of question k's parts, 0-based.
int Q(int k) {
  return QuestionLine(k);
}
int Choice(int k, int c) {
  return QuestionLine(k) + c;
}
// Answer(50) is 2 + 49 * 5 + 4 = 251, the last index of a set of 252 lines.
int Answer(int k) {
  return QuestionLine(k) + 4;
}

const Fixture Fixtures[] = {
    {"CleanSource", Input::ShiftJisSource, [](Lines&) {}, {}},
    {"CleanUtf8Source", Input::Utf8Source, [](Lines&) {}, {}},
    {"CleanQuestionFile", Input::QuestionFile, [](Lines&) {}, {}},
    // The count of records.
    {"TenLinesMissing",
     Input::ShiftJisSource,
     [](Lines& l) { l.resize(242); },
     {"set.txt:243: error: the file has 242 lines, a set needs 252: records 243 to 252 (from "
      "question 49 to the answer of question 50) are missing; the game reads them as empty, so "
      "questions 49 to 50 show empty texts and no choice is right; add the missing lines"}},
    {"LastLineMissing",
     Input::ShiftJisSource,
     [](Lines& l) { l.pop_back(); },
     {"set.txt:252: error: the file has 251 lines, a set needs 252: record 252, the answer of "
      "question 50, is missing; the game reads it as empty, so no choice of question 50 is right; "
      "add the missing line"}},
    {"RecordsMissing",
     Input::QuestionFile,
     [](Lines& l) { l.resize(100); },
     {"set.q:101: error: the file has 100 records, a set needs 252: records 101 to 252 (from "
      "choice 3 of question 20 to the answer of question 50) are missing; the game reads them as "
      "empty, so questions 20 to 50 show empty texts and no choice is right; add the missing "
      "records"}},
    {"LinesAfterTheSet",
     Input::ShiftJisSource,
     [](Lines& l) {
       // Three lines on top of 252 make 255, so the range runs from 253 to 255. With text among
       // them this is an error, even though the middle line is empty; a single empty extra line,
       // in the next fixture, is just a warning.
       l.insert(l.end(), {"one more", "", "and another"});
     },
     {"set.txt:253: error: the file has 255 lines, the game reads 252: lines 253 to 255 are never "
      "read; remove them, or look for a line missing earlier in the set"}},
    {"EmptyLineAfterTheSet",
     Input::ShiftJisSource,
     [](Lines& l) { l.push_back(""); },
     {"set.txt:253: warning: the file has 253 lines, the game reads 252: line 253 is empty and "
      "never read; remove it"}},
    // Lines the converter cuts or reads otherwise than they stand.
    {"LongLine",
     Input::ShiftJisSource,
     [](Lines& l) { l[Q(1)] = std::string(128, 'q'); },
     {"set.txt:3: error: the line is 128 bytes, longer than 126; the converter cuts it into "
      "records of 127 and 1 bytes, so every later line moves down 1 record: the game reads line 4 "
      "(choice 1 of question 1) as choice 2 of question 1; shorten it to 126 bytes"}},
    {"VeryLongLine",
     Input::ShiftJisSource,
     [](Lines& l) { l[Q(1)] = std::string(1000, 'q'); },
     // The pieces are counted, not listed: a line of 200 KB gives a message of a line too.
     {"set.txt:3: error: the line is 1000 bytes, longer than 126; the converter cuts it into 7 "
      "records of 127 bytes and one of 111 bytes, so every later line moves down 7 records: the "
      "game reads line 4 (choice 1 of question 1) as choice 3 of question 2; shorten it to 126 "
      "bytes",
      "set.txt:3: error: question 1 is 1000 bytes, more than the 129 that fit: "
      "\"qqqqqqqqqqqq...\"; the game's 130-byte field is filled without an end and its last 870 "
      "bytes are read as the next field, so every later field is out of step; shorten it to 129 "
      "bytes"}},
    {"LineOf127Bytes",
     Input::ShiftJisSource,
     [](Lines& l) { l[Q(2)] = std::string(127, 'q'); },
     {"set.txt:8: error: the line is 127 bytes, longer than 126; the converter cuts it into "
      "records of 127 bytes and an empty one, so every later line moves down 1 record: the game "
      "reads line 9 (choice 1 of question 2) as choice 2 of question 2; shorten it to 126 bytes"}},
    {"ZeroByte",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(1, 2)] = std::string("ab\0cd", 5); },
     {"set.txt:5: error: zero byte at byte 3; the converter ends the record there and makes the "
      "rest of the line a record of its own, so every later line moves down 1 record: the game "
      "reads line 6 (choice 3 of question 1) as the answer of question 1; remove it"}},
    {"EndOfFileByte",
     Input::ShiftJisSource,
     [](Lines& l) {
       // The literal is in two pieces because a hex escape takes every hex digit that follows:
       // "\x1Acd" would be read as one escape too large for a char.
       l[Choice(3, 1)] = "ab\x1A"
                         "cd";
     },
     {"set.txt:14: error: byte 0x1A at byte 3; the converter stops reading the file there, so the "
      "rest of this line and every later line never reach the question file; remove it"}},
    {"LoneCarriageReturn",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(4, 1)] = "ab\rcd"; },
     {"set.txt:19: error: carriage return at byte 3 inside the line; the converter drops it, so "
      "the text on either side runs together; remove it"}},
    {"CarriageReturnLineEnds",
     Input::ShiftJisSource,
     [](Lines&) {},
     {"set.txt:1: error: the lines end with CR alone; the converter drops every CR and reads the "
      "whole file as one line; save the file with CR LF or LF line ends"},
     [](std::string s) {
       // Dropping each LF from lines joined with CR LF leaves CR alone as the line end. The change
       // above does nothing, because the separators do not exist yet when it runs. Only the line
       // ends are reported: the file is not also said to lack 251 lines.
       std::string out;
       for (char c : s)
         if (c != '\n') out += c;
       return out;
     }},
    // Records against the fields the game reads them into.
    {"TitleTooLong",
     Input::ShiftJisSource,
     [](Lines& l) { l[0] = std::string(65, 'T'); },
     {"set.txt:1: error: the title is 65 bytes, more than the 64 that fit: \"TTTTTTTTTTTT...\"; "
      "the game's 65-byte title field is filled without an end, on the title menu and over the "
      "play screen, and its end is read as an empty next field, so every question's fields are out "
      "of step; shorten it to 64 bytes",
      "set.txt:1: warning: the title is 65 columns wide; on the play screen it runs from column 3 "
      "to 67, over the frame's top-right corner and on past the frame, which ends at column 46; "
      "shorten it to 42 columns"}},
    {"DescriptionTooLongForTheMenu",
     Input::ShiftJisSource,
     [](Lines& l) { l[1] = std::string(55, 'd'); },
     {"set.txt:2: error: the description is 55 bytes, more than the 51 that fit: "
      "\"dddddddddddd...\"; the title menu's 52-byte field is filled without an end (the questions "
      "are still read in step); shorten it to 51 bytes"}},
    {"DescriptionTooLongForTheQuestions",
     Input::ShiftJisSource,
     [](Lines& l) { l[1] = std::string(70, 'd'); },
     {"set.txt:2: error: the description is 70 bytes, more than the 51 that fit: "
      "\"dddddddddddd...\"; the title menu's 52-byte field is filled without an end, and the "
      "question loader's 65-byte pass is too short as well: its last 5 bytes are read as question "
      "1's text, so every question's fields are out of step; shorten it to 51 bytes"}},
    {"ChoiceOneByteTooLong",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(5, 2)] = std::string(65, 'c'); },
     {"set.txt:25: error: choice 2 of question 5 is 65 bytes, more than the 64 that fit: "
      "\"cccccccccccc...\"; the game's 65-byte field is filled without an end and its end is read "
      "as an empty next field, so every later field is out of step; shorten it to 64 bytes"}},
    {"QuestionTooLong",
     Input::QuestionFile,
     [](Lines& l) { l[Q(6)] = std::string(130, 'q'); },
     {"set.q:28: error: question 6 is 130 bytes, more than the 129 that fit: \"qqqqqqqqqqqq...\"; "
      "the game's 130-byte field is filled without an end and its end is read as an empty next "
      "field, so every later field is out of step; shorten it to 129 bytes"}},
    {"AnswerTooLong",
     Input::ShiftJisSource,
     [](Lines& l) { l[Answer(1)] = "1  "; },
     {"set.txt:7: error: the answer of question 1 is 3 bytes, more than the 2 that fit: \"1  \"; "
      "the game's 3-byte field is filled without an end and its end is read as an empty next "
      "field, so every later field is out of step; shorten it to 2 bytes",
      "set.txt:7: warning: the answer of question 1 is \"1  \", not a digit alone; the game reads "
      "it as 1; write 1 alone"}},
    // The answer as the game reads it.
    {"AnswerAfterABlank",
     Input::ShiftJisSource,
     [](Lines& l) { l[Answer(2)] = " 2"; },
     {"set.txt:12: warning: the answer of question 2 is \" 2\", not a digit alone; the game reads "
      "it as 2; write 2 alone"}},
    {"AnswerFullWidth",
     Input::ShiftJisSource,
     [](Lines& l) { l[Answer(1)] = Sjis("２"); },
     {"set.txt:7: error: the answer of question 1 is the full-width digit \"２\"; the game reads "
      "no number from it, so no choice is right and every answer to question 1 is judged wrong; "
      "write the half-width digit 2"}},
    {"AnswerFullWidthOutOfRange",
     Input::ShiftJisSource,
     [](Lines& l) { l[Answer(1)] = Sjis("４"); },
     {"set.txt:7: error: the answer of question 1 is the full-width digit \"４\"; the game reads "
      "no number from it, so no choice is right and every answer to question 1 is judged wrong; "
      "write a half-width 1, 2 or 3"}},
    {"AnswerFour",
     Input::ShiftJisSource,
     [](Lines& l) { l[Answer(3)] = "4"; },
     {"set.txt:17: error: the answer of question 3 is \"4\"; the game reads it as 4, so no choice "
      "is right and every answer to question 3 is judged wrong; write 1, 2 or 3"}},
    {"AnswerZero",
     Input::ShiftJisSource,
     [](Lines& l) { l[Answer(4)] = "0"; },
     {"set.txt:22: error: the answer of question 4 is \"0\"; the game reads it as 0, so no choice "
      "is right and every answer to question 4 is judged wrong; write 1, 2 or 3"}},
    {"AnswerEmpty",
     Input::ShiftJisSource,
     [](Lines& l) { l[Answer(5)] = ""; },
     {"set.txt:27: error: the answer of question 5 is empty; no choice is right and every answer "
      "to question 5 is judged wrong; write 1, 2 or 3"}},
    // Bytes the game cannot receive, and control bytes.
    {"ByteDroppedByTheGame",
     Input::ShiftJisSource,
     [](Lines& l) {
       // Split for the same reason as the 0x1A literal: b is a hex digit too. The byte itself is
       // harmless in the source; what counts is the 0x0D it becomes when stored.
       l[Choice(7, 1)] = "a\x0E"
                         "b";
     },
     {"set.txt:34: error: byte 0x0E at byte 2 is stored as 0x0D, which the game's text-mode "
      "reading drops; the game never shows it; remove it"}},
    {"ByteEndingTheFileForTheGame",
     Input::QuestionFile,
     [](Lines& l) {
       // The position is that of the 0x1B in the unscrambled record, byte 2 of "a", 0x1B, "b",
       // although the message is about the 0x1A stored in its place.
       l[Choice(7, 2)] = "a\x1B"
                         "b";
     },
     {"set.q:35: error: byte 0x1B at byte 2 is stored as 0x1A, which the game's text-mode reading "
      "takes as the end of the file; the game reads this record only up to it and every later "
      "record as empty; remove it"}},
    {"Tab",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(7, 3)] = "a\tb\tc"; },
     {"set.txt:36: warning: tab (0x09) at byte 2 (and 1 more time in this line); the game shows it "
      "as a PC-98 graphic symbol, not as spacing; remove it"}},
    // Shift-JIS the game cannot show.
    {"LoneLeadByte",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(8, 1)] = "ab\x82"; },
     {"set.txt:39: error: invalid Shift-JIS at byte 3: the lead byte 0x82 has no second byte; the "
      "game shows a stray symbol there; complete the character or remove it"}},
    {"BadSecondByte",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(8, 2)] = "a\x82 b"; },
     {"set.txt:40: error: invalid Shift-JIS at byte 2: the lead byte 0x82 is followed by 0x20, "
      "which cannot be a second byte; the game shows a stray symbol there; complete the character "
      "or remove it"}},
    {"NoCharacterStartsHere",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(8, 3)] = "a\x80"; },
     {"set.txt:41: error: invalid Shift-JIS at byte 2: no character starts with the byte 0x80; the "
      "game shows a PC-98 graphic symbol there; remove it"}},
    {"BoxDrawingOfJisRow8",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(9, 1)] = "\x84\xA1\x84\x9F\x84\x9F"; },
     {"set.txt:44: warning: '┌' (0x84A1) at byte 1 is box drawing of JIS row 8, which the PC-98's "
      "character ROM leaves blank; the game shows a blank there; use the NEC box-drawing character "
      "0x86AE instead (setkit import writes it for U+250C)",
      "set.txt:44: warning: '─' (0x849F) at byte 3 (and 1 more time in this line) is box drawing "
      "of JIS row 8, which the PC-98's character ROM leaves blank; the game shows a blank there; "
      "use the NEC box-drawing character 0x86A2 instead (setkit import writes it for U+2500)"}},
    {"LaterSymbolOfJisRow2WithANecTwin",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(10, 1)] = "\x81\xE0\x81\xE6"; },
     {"set.txt:49: warning: '≒' (0x81E0) at byte 1 is a symbol of JIS row 2, which the PC-98's "
      "character ROM does not hold: shown blank on a PC-98; the window here draws it; use the NEC "
      "row 13 character 0x8790 instead (setkit import writes it for U+2252)",
      "set.txt:49: warning: '∵' (0x81E6) at byte 3 is a symbol of JIS row 2, which the PC-98's "
      "character ROM does not hold: shown blank on a PC-98; the window here draws it; use the NEC "
      "row 13 character 0x879A instead (setkit import writes it for U+2235)"}},
    {"LaterSymbolOfJisRow2",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(10, 2)] = "\x81\xB8\x81\xF4"; },
     {"set.txt:50: warning: '∈' (0x81B8) at byte 1 is a symbol of JIS row 2, which the PC-98's "
      "character ROM does not hold: shown blank on a PC-98; the window here draws it; replace it",
      "set.txt:50: warning: '♪' (0x81F4) at byte 3 is a symbol of JIS row 2, which the PC-98's "
      "character ROM does not hold: shown blank on a PC-98; the window here draws it; replace it"}},
    {"KanjiAddedLast",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(10, 3)] = "\xEA\x9F"; },
     {"set.txt:51: warning: '堯' (0xEA9F) at byte 1 is one of the kanji JIS X 0208 added last, "
      "which the PC-98's character ROM does not hold: shown blank on a PC-98; the window here "
      "draws it; replace it"}},
    {"PastJisRow94",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(9, 2)] = "\xFA\x40"; },
     {"set.txt:45: warning: 0xFA40 at byte 1 lies past JIS row 94, outside the PC-98's character "
      "set; the game shows two stray symbols there; replace it"}},
    {"OptionalRomRow",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(9, 3)] = "\xED\x40"; },
     {"set.txt:46: warning: '纊' (0xED40) at byte 1 is in JIS row 89, which only an optional PC-98 "
      "character ROM holds; most machines show a blank there; replace it with a JIS X 0208 "
      "character"}},
    // Layout on the screen.
    {"TitlePastTheFrame",
     Input::ShiftJisSource,
     [](Lines& l) { l[0] = std::string(50, 'T'); },
     {"set.txt:1: warning: the title is 50 columns wide; on the play screen it runs from column 3 "
      "to 52, over the frame's top-right corner and on past the frame, which ends at column 46; "
      "shorten it to 42 columns"}},
    {"QuestionScrollsTheWindow",
     Input::QuestionFile,
     [](Lines& l) { l[Q(10)] = "a" + std::string(12, '\n'); },
     {"set.q:48: warning: line feed (0x0A) at byte 2 (and 11 more times in this record); the game "
      "moves the cursor down a row there; remove it",
      "set.q:48: warning: question 10 needs 23 rows with its choices and the prompt, the question "
      "window has 22; the game scrolls the window up 1 row and the blank row above the heading "
      "goes out of view; shorten the question or its choices"}},
    // Rows the game's wrapping begins or ends where Japanese typesetting never would. A
    // question's first row holds 20 full-width characters after its two blanks; a choice's, 19
    // after its number.
    {"QuestionMarkStartsARow",
     Input::ShiftJisSource,
     [](Lines& l) { l[Q(1)] = Sjis("あいうえおかきくけこさしすせそたちつてと？"); },
     {"set.txt:3: warning: question 1 wraps so that \"？\" (byte 41) starts a row: the game shows "
      "\"  あいうえおかきくけこさしすせそたちつてと\" over \"？\", and Japanese typesetting never "
      "starts a row with \"？\"; reword the text so that the row breaks elsewhere"}},
    {"CommaStartsARowOfAUtf8Source",
     Input::Utf8Source,
     [](Lines& l) { l[Q(2)] = "冬、日本海側に多くの雪を降らせる季節風は、どの方角から吹く？"; },
     {"set.utf8.txt:8: warning: question 2 wraps so that \"、\" (column 21) starts a row: the game "
      "shows \"  冬、日本海側に多くの雪を降らせる季節風は\" over \"、どの方角から吹く？\", and "
      "Japanese typesetting never starts a row with \"、\"; reword the text so that the row breaks "
      "elsewhere"}},
    {"SmallKanaStartsARowOfAChoice",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(3, 2)] = Sjis("アイウエオカキクケコサシスセソタチツテッ"); },
     {"set.txt:15: warning: choice 2 of question 3 wraps so that \"ッ\" (byte 39) starts a row: "
      "the game shows \"２ アイウエオカキクケコサシスセソタチツテ\" over \"ッ\", and Japanese "
      "typesetting never starts a row with \"ッ\"; reword the text so that the row breaks "
      "elsewhere"}},
    {"ProlongedSoundMarkStartsARowOfAQuestionFile",
     Input::QuestionFile,
     [](Lines& l) { l[Q(4)] = Sjis("あいうえおかきくけこさしすせそたちつてコー"); },
     {"set.q:18: warning: question 4 wraps so that \"ー\" (byte 41) starts a row: the game shows "
      "\"  あいうえおかきくけこさしすせそたちつてコ\" over \"ー\", and Japanese typesetting never "
      "starts a row with \"ー\"; reword the text so that the row breaks elsewhere"}},
    {"ClosingBracketAndIterationMarkStartRows",
     Input::ShiftJisSource,
     [](Lines& l) {
       // A row is 42 columns. The first holds two blanks and 20 full-width characters, so the
       // 21st, the closing bracket at byte 41, starts the second row. That row has no indent and
       // takes 21 characters, which puts the iteration mark at character 42, byte 83, at the start
       // of the third. Both breaks are reported, each with the rows on either side of it.
       l[Q(5)] = Sjis("「あいうえおかきくけこさしすせそたちつて」と") +
                 Sjis("なにぬねのはひふへほまみむめもやゆよら々");
     },
     {"set.txt:23: warning: question 5 wraps so that \"」\" (byte 41) starts a row: the game "
      "shows \"  「あいうえおかきくけこさしすせそたちつて\" over \"」となにぬねのはひふへほまみむめ"
      "もやゆよら\", and Japanese typesetting never starts a row with \"」\"; reword the text so "
      "that the row breaks elsewhere",
      "set.txt:23: warning: question 5 wraps so that \"々\" (byte 83) starts a row: the game "
      "shows \"」となにぬねのはひふへほまみむめもやゆよら\" over \"々\", and Japanese "
      "typesetting "
      "never starts a row with \"々\"; reword the text so that the row breaks elsewhere"}},
    {"OpeningBracketEndsARow",
     Input::ShiftJisSource,
     [](Lines& l) { l[Q(6)] = Sjis("あいうえおかきくけこさしすせそたちつて「マリモ」は？"); },
     {"set.txt:28: warning: question 6 wraps so that \"「\" (byte 39) ends a row: the game shows "
      "\"  あいうえおかきくけこさしすせそたちつて「\" over \"マリモ」は？\", the bracket parted "
      "from what it opens; reword the text so that the row breaks elsewhere"}},
    {"LatinWordSplit",
     Input::ShiftJisSource,
     [](Lines& l) { l[Q(7)] = Sjis("あいうえおかきくけこさしすせそたちつてNaClは？"); },
     {"set.txt:33: warning: question 7 wraps inside the word \"NaCl\" (byte 41): the game shows "
      "\"  あいうえおかきくけこさしすせそたちつてNa\" over \"Clは？\"; reword the text so that the "
      "word stands on one row"}},
    {"NumberSplitAfterItsFirstDigit",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(7, 1)] = Sjis("アイウエオカキクケコサシスセソタチツテ1,000個"); },
     {"set.txt:34: warning: choice 1 of question 7 wraps inside the word \"1,000\" (byte 40): "
      "the game shows \"１ アイウエオカキクケコサシスセソタチツテ1\" over \",000個\"; reword the "
      "text so that the word stands on one row"}},
    // Breaks a reader does not stumble over.
    {"CleanBreaks",
     Input::ShiftJisSource,
     [](Lines& l) {
       // The question mark is the 20th character and ends exactly at column 42, so nothing wraps.
       // One more character in front of it gives QuestionMarkStartsARow.
       l[Q(8)] = Sjis("あいうえおかきくけこさしすせそたちつて？");          // fills the row
       l[Q(9)] = Sjis("あいうえおかきくけこさしすせそたちつ。てと");        // a stop ends the row
       // Twenty kana fill the first row, so the whole word moves to the next. With one kana fewer,
       // as in LatinWordSplit, two columns are left and "Na" stays behind.
       l[Q(10)] = Sjis("あいうえおかきくけこさしすせそたちつてとNaCl");     // a word starts one
       l[Q(11)] = Sjis("あいうえおかきくけこさしすせそたちつてとな「に」"); // a bracket too
       // The number and its blank take three columns and 19 characters another 38. The one column
       // left cannot hold a full-width character, so the last kana starts a row, which an ordinary
       // kana may do.
       l[Choice(11, 1)] = Sjis("アイウエオカキクケコサシスセソタチツテト");
     },
     {}},
    // Repeats and gaps.
    {"RepeatedQuestion",
     Input::ShiftJisSource,
     [](Lines& l) { l[Q(12)] = l[Q(11)]; },
     {"set.txt:58: warning: question 12 repeats question 11 (line 53); the player is asked the "
      "same question twice; change one of them"}},
    {"RepeatedChoice",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(13, 3)] = l[Choice(13, 1)]; },
     {"set.txt:66: warning: choice 3 of question 13 repeats choice 1 (line 64); the player sees "
      "the same choice twice; make the choices differ"}},
    {"EmptyChoice",
     Input::ShiftJisSource,
     [](Lines& l) { l[Choice(14, 2)] = ""; },
     {"set.txt:70: warning: choice 2 of question 14 is empty; the game shows its number with "
      "nothing after it; write the choice"}},
    // UTF-8 sources: what the import cannot convert, positions in characters.
    {"NoShiftJisForm",
     Input::Utf8Source,
     [](Lines& l) { l[Choice(15, 1)] = "赤😀"; },
     {"set.utf8.txt:74:2: '😀' (U+1F600) has no Shift-JIS form"}},
    {"NotUtf8",
     Input::Utf8Source,
     [](Lines& l) { l[Choice(15, 2)] = "青\xFF"; },
     {"set.utf8.txt:75:2: byte 0xFF is not UTF-8; save the file as UTF-8 (a Shift-JIS source needs "
      "no import: check it with setkit check)"}},
    {"ColumnsInCharacters",
     Input::Utf8Source,
     [](Lines& l) { l[Choice(15, 3)] = "緑緑\tx"; },
     {"set.utf8.txt:76: warning: tab (0x09) at column 3; the game shows it as a PC-98 graphic "
      "symbol, not as spacing; remove it"}},
    {"EscapeOfALineEnd",
     Input::Utf8Source,
     [](Lines& l) { l[Choice(16, 1)] = "a\\x{0A}"; },
     {"set.utf8.txt:79:2: \\x{0A} holds the byte 0x0A, which no source line can carry"}},
};

class CheckMessages : public ::testing::TestWithParam<Fixture> {};

// Runs once for each row of the table, on a set built afresh, so no fixture sees the change of
// another.
TEST_P(CheckMessages, ReportsExactlyTheExpectedLines) {
  const Fixture& f = GetParam();
  Lines got = CheckLines(FileName(f.input), Build(f));
  // The first line for a UTF-8 source is dropped unread, so its wording is not checked here. The
  // test for empty is needed because erasing from an empty vector is undefined.
  if (f.input == Input::Utf8Source && !got.empty()) got.erase(got.begin()); // the note
  // Comparing whole lists makes an extra line, a missing one or a different order fail as well as
  // a different wording.
  EXPECT_EQ(got, f.expected);
}

// The name ends the test's full name, as in
// Problems/CheckMessages.ReportsExactlyTheExpectedLines/Tab, so a single fixture can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Problems, CheckMessages, ::testing::ValuesIn(Fixtures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace setkit_test

namespace setkit_test {
namespace {

// A new author's first draft: one problem of each kind, on lines of their own, all reported
// in one run and in line order.
TEST(CheckMessagesTogether, EveryProblemOfADraftIsReportedInOneRun) {
  // Each of these changes lines that no other one here touches, so every message stays as it is
  // when the fixture runs alone. VeryLongLine, for one, could not join, as it writes to the same
  // line as LongLine. RepeatedQuestion also depends on question 11 being left as it was.
  const char* names[] = {"TitleTooLong",
                         "DescriptionTooLongForTheMenu",
                         "LongLine",
                         "AnswerFullWidth",
                         "AnswerAfterABlank",
                         "EndOfFileByte",
                         "AnswerFour",
                         "LoneCarriageReturn",
                         "AnswerZero",
                         "ChoiceOneByteTooLong",
                         "AnswerEmpty",
                         "ByteDroppedByTheGame",
                         "Tab",
                         "LoneLeadByte",
                         "BadSecondByte",
                         "NoCharacterStartsHere",
                         "BoxDrawingOfJisRow8",
                         "LaterSymbolOfJisRow2WithANecTwin",
                         "LaterSymbolOfJisRow2",
                         "KanjiAddedLast",
                         "PastJisRow94",
                         "OptionalRomRow",
                         "RepeatedQuestion",
                         "RepeatedChoice",
                         "EmptyChoice"};
  // All the changes pile up in this one set. They replace lines and never add or remove any, so
  // the line numbers in the expected messages still hold at the end.
  Lines lines = CleanSet();
  std::vector<std::pair<int, std::string>> expected;
  for (const char* name : names) {
    const Fixture* f = nullptr;
    for (const Fixture& g : Fixtures)
      if (std::string(g.name) == name) f = &g;
    // Stops the test when a fixture has been renamed, instead of going on to use a null pointer.
    ASSERT_NE(f, nullptr) << name;
    // The lines are Shift-JIS and checked as set.txt, so a change written for another input would
    // not fit. A fixture's raw step is not run here either, so one that relies on it does not
    // belong in the list.
    ASSERT_EQ(f->input, Input::ShiftJisSource) << name;
    f->change(lines);
    // The sort key is the number behind the first colon: from "set.txt:14: error: ..." stoi reads
    // 14 and stops at the next colon.
    for (const std::string& e : f->expected)
      expected.emplace_back(std::stoi(e.substr(e.find(':') + 1)), e);
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  Lines want;
  for (const auto& e : expected) want.push_back(e.second);
  EXPECT_EQ(CheckLines("set.txt", JoinLines(lines)), want);
}

} // namespace
} // namespace setkit_test
