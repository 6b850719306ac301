// The problems setkit finds, and how they are written:
//   FILE:LINE: error: what is wrong; what the game will do with it; how to fix it
// and, for characters the import cannot convert, FILE:LINE:COLUMN: text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace setkit {

enum class Severity { Note, Warning, Error };

struct Diagnostic {
  std::string file;
  int line = 0;   // 0: about the file as a whole
  int column = 0; // nonzero only for the import's FILE:LINE:COLUMN: form
  Severity severity = Severity::Error;
  std::string text;
};

std::string FormatDiagnostic(const Diagnostic& d);

class Report {
public:
  void Add(Diagnostic d) { items_.push_back(std::move(d)); }
  void Error(const std::string& file, int line, std::string text);
  void Warning(const std::string& file, int line, std::string text);
  void Note(const std::string& file, std::string text);

  // Orders the diagnostics from index `from` on by line, keeping the order of each line's.
  void SortByLine(std::size_t from);

  const std::vector<Diagnostic>& Items() const { return items_; }
  int Errors() const;
  int Warnings() const;
  // Exit status of a check: 1 with errors, or with warnings when strict.
  int Status(bool strict) const;

  void Print(std::ostream& out) const;

private:
  std::vector<Diagnostic> items_;
};

// "checked 2 files: 3 errors, 1 warning" or "checked 1 file: no problems".
std::string Summary(int files, const Report& report);

} // namespace setkit
