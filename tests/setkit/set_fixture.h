// Small question sets for the setkit tests, built in memory.
#pragma once

#include "support/temp_dir.h"

#include <string>
#include <string_view>
#include <vector>

namespace setkit_test {

// UTF-8 text (one line, no escapes) as Shift-JIS.
std::string Sjis(std::string_view utf8);

// A clean set of 252 Shift-JIS lines: ASCII title and description, short Japanese questions
// with three distinct choices, answers 1, 2 and 3 in turn.
std::vector<std::string> CleanSet();

// 0-based index of a question's records.
inline int QuestionLine(int question) {
  return 2 + 5 * (question - 1);
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view eol = "\r\n");

// The question file holding these plain records, each scrambled and terminated.
std::string QuestionFileOf(const std::vector<std::string>& records);

// The lines `setkit check` prints for one input, without the summary.
std::vector<std::string> CheckLines(const std::string& name, std::string_view bytes);

using TempDir = testing_support::TempDir;

void WriteFile(const std::string& path, std::string_view data);
std::string ReadFile(const std::string& path);

// Runs a shell command line; returns its exit status.
int RunShell(const std::string& command);

} // namespace setkit_test
