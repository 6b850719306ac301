/*
 * Feeds bytes as a terminal sends them to an InputDecoder and compares the keys and answers that
 * come out. A table covers input that arrives whole in one read; the tests after it split the
 * input or let time pass, because a lone ESC can be told from the start of a sequence only by
 * waiting. The tests supply the time themselves as a number of milliseconds, so none of them
 * sleeps.
 */
#include "host/terminal/input_decoder.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace host::terminal {
namespace {

TermInput Key(char32_t key, int modifiers = 0, KeyAction action = KeyAction::Press) {
  TermInput in;
  in.key = key;
  in.modifiers = modifiers;
  in.action = action;
  return in;
}

// What flags holds depends on the kind: the reported number for ProtocolFlags, SixelFlag or
// nothing for DeviceAttributes, and 1 or 0 for a GraphicsAnswer that is OK or an error.
TermInput Answer(TermInput::Kind kind, int flags = 0) {
  TermInput in;
  in.kind = kind;
  in.flags = flags;
  return in;
}

TermInput Position(int row, int column) {
  TermInput in;
  in.kind = TermInput::Kind::CursorPosition;
  in.row = row;
  in.column = column;
  return in;
}

// One read at time 0 and no Expire afterwards, so a sequence left unfinished at the end of the
// bytes gives nothing.
std::vector<TermInput> Decode(const std::string& bytes) {
  InputDecoder decoder;
  std::vector<TermInput> out;
  decoder.Feed(bytes.data(), bytes.size(), 0, out);
  return out;
}

struct DecodeCase {
  // Also becomes the test's name, so it has to be unique in the table.
  const char* what;
  std::string bytes;
  std::vector<TermInput> expected;
};

class DecodeTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, GivesTheKeys) {
  EXPECT_EQ(Decode(GetParam().bytes), GetParam().expected);
}

// Modifiers are sent as one more than their bits: 5 is Ctrl (4), and 133 is 132, Ctrl with 128 for
// Num Lock. After a colon, 2 is a repeat and 3 a release. Some strings are split in two because a
// hex escape takes in every hex digit that follows: "\x8d" joined to "a" would be read as one
// number. Many cases end in a plain letter, which shows that the decoder dropped the sequence and
// nothing after it.
const DecodeCase DecodeCases[] = {
    {"text and control codes",
     "1a\r\n\t\x7f\x08 ",
     {Key('1'), Key('a'), Key(KeyEnter), Key(KeyEnter), Key(KeyTab), Key(KeyBackspace),
      Key(KeyBackspace), Key(' ')}},
    {"Ctrl with a letter", "\x03\x1a", {Key('c', ModCtrl), Key('z', ModCtrl)}},
    {"UTF-8 text", "\xe3\x81\x82\xc3\xa9", {Key(U'\u3042'), Key(U'\u00e9')}},
    {"a stray continuation byte is dropped", "\x80x", {Key('x')}},
    {"UTF-8 that is no character is dropped: overlong, surrogate, past Unicode",
     "\xe0\x80\x8d"
     "a\xf0\x80\x80\x81"
     "b\xed\xa0\x80"
     "c\xf4\x90\x80\x80"
     "d\xf7\xbf\xbf\xbf"
     "e",
     {Key('a'), Key('b'), Key('c'), Key('d'), Key('e')}},
    {"cursor keys in both forms",
     "\x1b[A\x1bOB\x1b[C\x1bOD",
     {Key(KeyUp), Key(KeyDown), Key(KeyRight), Key(KeyLeft)}},
    {"xterm modifiers", "\x1b[1;5A\x1b[3;2~", {Key(KeyUp, ModCtrl), Key(KeyDelete, ModShift)}},
    {"function keys",
     "\x1bOP\x1b[1;2Q\x1b[13~\x1b[15~\x1b[21~\x1b[24~",
     {Key(KeyF(1)), Key(KeyF(2), ModShift), Key(KeyF(3)), Key(KeyF(5)), Key(KeyF(10)),
      Key(KeyF(12))}},
    {"editing keys",
     "\x1b[2~\x1b[5~\x1b[6~\x1b[H\x1b[4~",
     {Key(KeyInsert), Key(KeyPageUp), Key(KeyPageDown), Key(KeyHome), Key(KeyEnd)}},
    {"Shift+Tab", "\x1b[Z", {Key(KeyTab, ModShift)}},
    {"keypad in application mode",
     "\x1bOq\x1bOy\x1bOM\x1bOk",
     {Key(KeypadDigit0 + 1), Key(KeypadDigit0 + 9), Key(KeypadEnter), Key(KeypadAdd)}},
    {"Alt is ESC before the key",
     "\x1b"
     "1",
     {Key('1', ModAlt)}},
    {"protocol: press, repeat, release",
     "\x1b[49u\x1b[49;1:2u\x1b[49;1:3u",
     {Key('1'), Key('1', 0, KeyAction::Repeat), Key('1', 0, KeyAction::Release)}},
    {"protocol: Shift alone",
     "\x1b[57441;2u\x1b[57441;1:3u",
     {Key(LeftShift, ModShift), Key(LeftShift, 0, KeyAction::Release)}},
    {"protocol: Esc, Enter, Tab and the keypad",
     "\x1b[27u\x1b[13u\x1b[9u\x1b[57400u",
     {Key(KeyEscape), Key(KeyEnter), Key(KeyTab), Key(KeypadDigit0 + 1)}},
    {"protocol: Ctrl+C with Num Lock on", "\x1b[99;133u", {Key('c', ModCtrl | 128)}},
    {"protocol: a cursor key released", "\x1b[1;1:3A", {Key(KeyUp, 0, KeyAction::Release)}},
    {"xterm's other-keys form", "\x1b[27;5;99~", {Key('c', ModCtrl)}},
    {"answers to the start-up questions",
     "\x1b[?11u\x1b[?62;22c",
     {Answer(TermInput::Kind::ProtocolFlags, 11), Answer(TermInput::Kind::DeviceAttributes)}},
    {"protocol numbers that are no character are skipped: a surrogate, past Unicode",
     "\x1b[57116;2:1u\x1b[1114112u\x1b[27;1;55296~x",
     {Key('x')}},
    {"device attributes with sixel graphics",
     "\x1b[?63;1;2;4;6c\x1b[?64;14c\x1b[?4c",
     {Answer(TermInput::Kind::DeviceAttributes, SixelFlag),
      Answer(TermInput::Kind::DeviceAttributes),
      Answer(TermInput::Kind::DeviceAttributes, SixelFlag)}},
    {"the kitty graphics protocol's answers to the query, and to others",
     "\x1b_Gi=31;OK\x1b\\\x1b_Gi=31;EINVAL:bad\x1b\\\x1b_Gi=7;OK\x1b\\\x1b_Xi=31;OK\x1b\\x",
     {Answer(TermInput::Kind::GraphicsAnswer, 1), Answer(TermInput::Kind::GraphicsAnswer, 0),
      Key('x')}},
    {"a long command ending in BEL is no key",
     "\x1b_G" + std::string(200, 'a') + "\x07y",
     {Key('y')}},
    {"the cursor's position below the first row",
     "\x1b[2;3R\x1b[25;80R",
     {Position(2, 3), Position(25, 80)}},
    {"on the first row the same form is F3 with modifiers",
     "\x1b[1;2R\x1b[1;3R",
     {Key(KeyF(3), ModShift), Key(KeyF(3), ModAlt)}},
    {"sequences that are no key are skipped",
     "\x1b[200~\x1b[?1;2$y\x1b[>1;2c\x1b[1234567u"
     "x",
     {Key('x')}},
    {"a control byte breaks a sequence off", "\x1b[1\r", {Key(KeyEnter)}},
    {"an overlong sequence is dropped whole", "\x1b[" + std::string(100, '1') + "u2", {Key('2')}},
};

INSTANTIATE_TEST_SUITE_P(Inputs, DecodeTable, testing::ValuesIn(DecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "Shift+Tab" becomes Shift_Tab. Two descriptions that differ only in
                           // punctuation would collide.
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(EscapeKey, ALoneEscCountsOnlyOnceItsWaitIsOver) {
  InputDecoder decoder;
  std::vector<TermInput> out;
  decoder.Feed("\x1b", 1, 1000, out);
  EXPECT_TRUE(out.empty());
  // The deadline is a point in time, not a duration: the time of the read plus the wait.
  EXPECT_EQ(decoder.Deadline(), 1000 + InputDecoder::EscapeWaitMs);
  // One millisecond early gives nothing; at the deadline itself the key is due.
  decoder.Expire(1000 + InputDecoder::EscapeWaitMs - 1, out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(1000 + InputDecoder::EscapeWaitMs, out);
  EXPECT_EQ(out, std::vector<TermInput>{Key(KeyEscape)});
  // -1 means that nothing is pending, so a caller has no reason to wake up.
  EXPECT_EQ(decoder.Deadline(), -1);
}

TEST(EscapeKey, ASequenceSplitAcrossReadsIsNoEsc) {
  InputDecoder decoder;
  std::vector<TermInput> out;
  // The ESC, the bracket and the letter come at 0, 10 and 60 ms. Only together do they make the
  // Down key, so the decoder has to keep its state between reads.
  decoder.Feed("\x1b", 1, 0, out);
  decoder.Feed("[", 1, 10, out);
  decoder.Expire(InputDecoder::EscapeWaitMs, out); // a CSI waits longer than a lone ESC
  decoder.Feed("B", 1, 60, out);
  EXPECT_EQ(out, std::vector<TermInput>{Key(KeyDown)});
}

TEST(EscapeKey, TwoEscsAreTwoKeys) {
  InputDecoder decoder;
  std::vector<TermInput> out;
  decoder.Feed("\x1b\x1b", 2, 0, out);
  // The second ESC settles the first at once, as a key of its own, and then begins a wait itself.
  EXPECT_EQ(out.size(), 1u);
  decoder.Expire(InputDecoder::EscapeWaitMs, out);
  EXPECT_EQ(out, (std::vector<TermInput>{Key(KeyEscape), Key(KeyEscape)}));
}

TEST(EscapeKey, ACutOffSequenceIsDroppedAndReadingGoesOn) {
  InputDecoder decoder;
  std::vector<TermInput> out;
  decoder.Feed("\x1b[1;", 4, 0, out);
  decoder.Expire(InputDecoder::SequenceWaitMs, out);
  // If the unfinished sequence were still pending, this 3 would be taken as its next parameter
  // digit and not as a key.
  decoder.Feed("3", 1, InputDecoder::SequenceWaitMs, out);
  EXPECT_EQ(out, std::vector<TermInput>{Key('3')});
}

} // namespace
} // namespace host::terminal
