#include "set_fixture.h"

#include "common/question_file.h"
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
    lines.push_back(std::to_string((k - 1) % 3 + 1));
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view eol) {
  std::string out;
  for (const std::string& line : lines) out += line + std::string(eol);
  return out;
}

std::string QuestionFileOf(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) {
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

void WriteFile(const std::string& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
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
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace setkit_test
