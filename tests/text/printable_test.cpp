#include "text/printable.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(Printable, ControlBytesAndBrokenUtf8AreEscaped) {
  struct {
    std::string in, out;
  } cases[] = {
      {"plain name.q", "plain name.q"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"bell\a and tab\t", "bell\\x07 and tab\\x09"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x7f", "\\x7f"},
      {"日本語.q", "日本語.q"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"}, // the C1 control CSI, as UTF-8
      {"\x9b"
       "31m",
       "\\x9b31m"},                                 // and as a lone byte
      {"\x96\xe2\x91\xe8", "\\x96\\xe2\\x91\\xe8"}, // Shift-JIS is no UTF-8
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
      {"\xe6\x97", "\\xe6\\x97"},                   // a character cut short
      {"back\\slash", "back\\slash"},
      {"日\x1b本 and é\x01", "日\\x1b本 and é\\x01"}, // what stands between escapes
  };
  for (const auto& c : cases) EXPECT_EQ(text::Printable(c.in), c.out) << c.in;
}

// Runs are taken eight bytes at a time: the byte that ends one is found wherever it stands in
// its word, and whichever of the bytes next to the printable range it is.
TEST(Printable, PlainRunEndsAtTheFirstByteOutsidePrintableAscii) {
  const char stops[] = {'\x1f', '\x7f', '\x80', '\xff', '\0', '\n'};
  for (char stop : stops) {
    for (std::size_t at = 0; at < 20; ++at) {
      std::string s(20, '~');
      s[0] = ' ';
      s[at] = stop;
      for (std::size_t from = 0; from <= at; ++from)
        EXPECT_EQ(text::PlainRun(s.data(), from, s.size()), at) << int(stop) << " " << at;
    }
  }
  std::string plain(19, ' ');
  EXPECT_EQ(text::PlainRun(plain.data(), 3, plain.size()), plain.size());
  EXPECT_EQ(text::PlainRun(plain.data(), 0, 11), 11u);
}

TEST(Printable, ALimitCutsBetweenCharacters) {
  EXPECT_EQ(text::Printable(std::string(10, 'x'), 4), "xxxx... (6 more bytes)");
  EXPECT_EQ(text::Printable("ab日本", 4), "ab... (6 more bytes)");
  EXPECT_EQ(text::Printable("abc", 3), "abc");
  // An escaped byte just inside the limit is shown, and a C1 control is never cut in two.
  EXPECT_EQ(text::Printable("ab\x1b"
                            "cd",
                            3),
            "ab\\x1b... (2 more bytes)");
  EXPECT_EQ(text::Printable("a\xc2\x9b"
                            "b",
                            2),
            "a\\xc2\\x9b... (1 more bytes)");
}

TEST(PrintableLines, EachLineIsShownPrintable) {
  std::ostringstream sink;
  {
    text::PrintableLines shown(sink.rdbuf());
    std::ostream out(&shown);
    out << "one \x1b[2J"
        << "\nsplit \xe6";
    out << "\x97\xa5 char\n"
        << "unended";
  }
  EXPECT_EQ(sink.str(), "one \\x1b[2J\nsplit 日 char\nunended");
}

} // namespace
