/*
 * Builds one clean question set in memory and derives from it the forms the tests feed to setkit:
 * scrambled question files, spreadsheet rows and Aiken text. CleanSet gives Shift-JIS records;
 * CleanUtf8Records turns them back into UTF-8 for the text forms, which are edited and joined as
 * UTF-8 and encoded as CP932 or UTF-16LE last. QuestionLine gives the place of a question's five
 * records throughout. The helpers at the end move bytes to and from disk and run shell commands.
 */
#include "set_fixture.h"

#include "common/question_file.h"
#include "text/utf8.h"
#include "tools/setkit/check.h"
#include "tools/setkit/utf8_source.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace setkit_test {

std::string Sjis(std::string_view utf8) {
  setkit::Utf8Conversion conv = setkit::ConvertUtf8Source(utf8);
  // A problem fails the running test but does not stop it; whatever was converted is still
  // returned.
  EXPECT_TRUE(conv.problems.empty()) << utf8;
  return conv.sjis;
}

std::vector<std::string> CleanSet() {
  std::vector<std::string> lines = {"Sample set", "A set for the checks"};
  for (int k = 1; k <= 50; ++k) {
    std::string n = std::to_string(k);
    lines.push_back(Sjis("問題" + n + "の答えはどれ？"));
    lines.push_back(Sjis("赤" + n));
    lines.push_back(Sjis("青" + n));
    lines.push_back(Sjis("緑" + n));
    // Cycles through the choices: k = 1, 2, 3, 4 gives 1, 2, 3, 1.
    lines.push_back(std::to_string((k - 1) % 3 + 1));
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view eol) {
  std::string out;
  // The line end follows the last line too; a test that wants none has to cut it off.
  for (const std::string& line : lines) out += line + std::string(eol);
  return out;
}

std::string QuestionFileOf(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) {
    // Goes through an unsigned byte so that Shift-JIS bytes of 0x80 and up are not sign-extended.
    // The terminator below is added as it is, unscrambled.
    for (char c : r) out += static_cast<char>(ScrambleByte(static_cast<std::uint8_t>(c)));
    out += static_cast<char>(Terminator);
  }
  return out;
}

std::vector<std::string> CheckLines(const std::string& name, std::string_view bytes) {
  setkit::Report report;
  setkit::CheckInput(name, bytes, report);
  std::vector<std::string> lines;
  for (const setkit::Diagnostic& d : report.Items()) lines.push_back(setkit::FormatDiagnostic(d));
  return lines;
}

// The clean set's records in UTF-8.
std::vector<std::string> CleanUtf8Records() {
  std::vector<std::string> lines = CleanSet();
  for (std::string& l : lines) l = text::SjisToUtf8(l);
  return lines;
}

// The clean set as a spreadsheet's rows: title and description rows, the header, 50 questions.
std::vector<std::string> SheetRows(char sep, const char* header) {
  std::vector<std::string> records = CleanUtf8Records(), rows;
  std::string s(1, sep);
  rows.push_back("title" + s + records[0]);
  rows.push_back("description" + s + records[1]);
  std::string h = header;
  // The header is always given with commas and changed to the separator here: with ';'
  // "question,choice 1" becomes "question;choice 1".
  if (sep != ',')
    for (char& c : h) c = c == ',' ? sep : c;
  rows.push_back(h);
  for (int q = 1; q <= 50; ++q) {
    int r = QuestionLine(q);
    // Cells are joined without quoting, which works only while no record holds the separator, a
    // quote or a line break.
    rows.push_back(records[r] + s + records[r + 1] + s + records[r + 2] + s + records[r + 3] + s +
                   records[r + 4]);
  }
  return rows;
}

// The clean set in Aiken's form, each question followed by a blank line when `blank_lines`.
std::vector<std::string> AikenLines(const char* title_block, char mark, bool blank_lines) {
  std::vector<std::string> records = CleanUtf8Records(), lines;
  // An empty title block adds nothing at all, not even the blank line that otherwise parts it from
  // question 1.
  if (*title_block) {
    std::istringstream in(title_block);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    lines.push_back("");
  }
  for (int q = 1; q <= 50; ++q) {
    int r = QuestionLine(q);
    lines.push_back(records[r]);
    for (int c = 1; c <= 3; ++c)
      lines.push_back(std::string(1, static_cast<char>('A' + c - 1)) + mark + " " + records[r + c]);
    // The stored answer is a digit and Aiken's is a letter: '1' becomes 'A' and '3' becomes 'C'.
    lines.push_back("ANSWER: " + std::string(1, static_cast<char>('A' + records[r + 4][0] - '1')));
    if (blank_lines) lines.push_back("");
  }
  return lines;
}

// UTF-8 text as CP932 (LF becomes CR LF, as a Windows program saves it).
std::string Cp932(const std::string& utf8) {
  return Sjis(utf8);
}

// UTF-8 text as a spreadsheet's "Unicode text": UTF-16LE with its mark.
std::string Utf16Le(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (int i = 0; i < static_cast<int>(utf8.size());) {
    setkit::Utf8Step s = setkit::DecodeUtf8(utf8, i);
    i += s.length;
    // Writes one 16-bit unit, low byte first; the value must not exceed 0xFFFF.
    auto unit = [&](char32_t u) {
      out += static_cast<char>(u & 0xFF);
      out += static_cast<char>(u >> 8);
    };
    // Past the basic plane a character takes a surrogate pair: U+1F600 less 0x10000 is 0xF600,
    // which gives 0xD83D and then 0xDE00.
    if (s.cp >= 0x10000) {
      unit(0xD800 + ((s.cp - 0x10000) >> 10));
      unit(0xDC00 + ((s.cp - 0x10000) & 0x3FF));
    } else {
      unit(s.cp);
    }
  }
  return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  // A text that is not found fails the test, so a pattern that no longer fits the fixture is
  // noticed instead of leaving the input unchanged in silence.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string JapaneseSpreadsheetCsv() {
  std::string csv = JoinLines(SheetRows(',', "問題,選択肢１,選択肢2,選択肢③,正解"), "\n");
  csv = Replaced(csv, "title,", "タイトル,");
  // The new cells are quoted as CSV asks: quotes inside are doubled, and the line break and the
  // comma belong to the cell.
  csv = Replaced(csv, "問題1の答えはどれ？,赤1,",
                 "\"問題1の、\n「答え」は\"\"どれ\"\"？\",\"赤,1\",");
  return Cp932(csv);
}

void JapaneseSpreadsheetRecords(std::vector<std::string>& records) {
  // The line break inside the cell is gone and the doubled quotes are single. The records passed
  // in must already reach question 1's first choice, index 3.
  records[QuestionLine(1)] = "問題1の、「答え」は\"どれ\"？";
  records[QuestionLine(1) + 1] = "赤,1";
}

void WriteFile(const std::string& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // A failed assertion returns from this function only; the calling test carries on.
  ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

int RunShell(const std::string& command) {
  int status = std::system(command.c_str());
  // The status from system() is in wait form and has to be decoded; a shell ended by a signal, or
  // one that could not be started, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace setkit_test
