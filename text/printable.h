// Names and text from outside (file names, script words, lines of a source) as they may be shown
// on a terminal in a message: control bytes and bytes that are no UTF-8 written as \xHH, so an
// escape sequence in a file name cannot move the cursor, change colours or retitle the window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Valid UTF-8 passes (its C1 controls escaped too); a backslash stays a backslash. With
// `limit`, at most that many bytes of the input are shown, then "..." and how many more there
// were.
std::string Printable(std::string_view bytes, std::size_t limit = std::string_view::npos);
// The same, added to the end of `out`.
void AppendPrintable(std::string_view bytes, std::string& out,
                     std::size_t limit = std::string_view::npos);

// Where the run of printable ASCII (20h-7Eh) in s[from..end) ends, at `end` at the latest: most
// of every message and of most texts, which can be taken whole.
std::size_t PlainRun(const char* s, std::size_t from, std::size_t end);

} // namespace text

#include <streambuf>

namespace text {

// A stream buffer that passes every line written to it on to `to` through Printable, the line
// feeds themselves kept: put in front of standard error, no message can carry a raw escape
// sequence, wherever its parts came from.
class PrintableLines : public std::streambuf {
public:
  explicit PrintableLines(std::streambuf* to) : to_(to) {}
  ~PrintableLines() override { sync(); }

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

private:
  std::streambuf* to_;
  std::string line_;
};

} // namespace text
