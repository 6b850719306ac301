// The problems setkit finds, and how they are written:
//   FILE:LINE: error: what is wrong; what the game will do with it; how to fix it
// and, for characters the import cannot convert, FILE:LINE:COLUMN: text.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace setkit {

enum class Severity { Note, Warning, Error };

// The texts are views of the report's own copies, good as long as the report is.
struct Diagnostic {
  std::string_view file;
  int line = 0;   // 0: about the file as a whole
  int column = 0; // nonzero only for the import's FILE:LINE:COLUMN: form
  Severity severity = Severity::Error;
  std::string_view text;
};

std::string FormatDiagnostic(const Diagnostic& d);

class Report {
public:
  Report() = default;
  // A report moved from is left empty, not writing on into the blocks it gave away.
  Report(Report&& other) noexcept { *this = std::move(other); }
  Report& operator=(Report&& other) noexcept;

  // Keeps copies of the diagnostic's texts.
  void Add(const Diagnostic& d);
  void Error(std::string_view file, int line, std::string_view text);
  void Warning(std::string_view file, int line, std::string_view text);
  void Note(std::string_view file, std::string_view text);

  // A buffer to build the next message in, emptied: a check writes each message there and
  // hands it to Error or Warning, which copy it, so no message needs a string of its own.
  std::string& Draft() {
    draft_.clear();
    return draft_;
  }

  // Orders the diagnostics from index `from` on by line, keeping the order of each line's.
  void SortByLine(std::size_t from);

  const std::vector<Diagnostic>& Items() const { return items_; }
  int Errors() const;
  int Warnings() const;
  // Exit status of a check: 1 with errors, or with warnings when strict.
  int Status(bool strict) const;

  // Every diagnostic, a line each, written at once.
  void Print(std::ostream& out) const;

private:
  std::vector<Diagnostic> items_;
  // The texts, copied into blocks that never move, so the diagnostics' views stay good as
  // more are added.
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0, next_block_ = 4096;
  std::string draft_;
  std::vector<std::size_t> runs_;   // SortByLine's, reused
  std::vector<Diagnostic> sorting_; // the same

  std::string_view Keep(std::string_view s);
  std::string_view KeepFile(std::string_view file);
};

// "checked 2 files: 3 errors, 1 warning" or "checked 1 file: no problems".
std::string Summary(int files, const Report& report);

} // namespace setkit
