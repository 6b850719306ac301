#include "tools/setkit/report.h"

#include "common/exit_status.h"
#include "text/printable.h"
#include "tools/setkit/wording.h"

#include <algorithm>

namespace setkit {

namespace {

void AppendDiagnostic(const Diagnostic& d, std::string& out) {
  // A file name or a quoted record may hold control bytes; none reaches the terminal raw.
  out.reserve(out.size() + d.file.size() + d.text.size() + 32);
  text::AppendPrintable(d.file, out);
  out += ':';
  if (d.line > 0) out.append(std::to_string(d.line)) += ':';
  if (d.column > 0) {
    out.append(std::to_string(d.column)) += ": ";
  } else {
    switch (d.severity) {
    case Severity::Note:
      out += " note: ";
      break;
    case Severity::Warning:
      out += " warning: ";
      break;
    case Severity::Error:
      out += " error: ";
      break;
    }
  }
  text::AppendPrintable(d.text, out);
}

} // namespace

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string out;
  AppendDiagnostic(d, out);
  return out;
}

void Report::Error(const std::string& file, int line, std::string text) {
  Add({file, line, 0, Severity::Error, std::move(text)});
}

void Report::Warning(const std::string& file, int line, std::string text) {
  Add({file, line, 0, Severity::Warning, std::move(text)});
}

void Report::Note(const std::string& file, std::string text) {
  Add({file, 0, 0, Severity::Note, std::move(text)});
}

void Report::SortByLine(std::size_t from) {
  if (from >= items_.size()) return;
  auto by_line = [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; };
  auto first = items_.begin() + static_cast<std::ptrdiff_t>(from);
  if (std::is_sorted(first, items_.end(), by_line)) return;
  std::stable_sort(first, items_.end(), by_line);
}

int Report::Errors() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Diagnostic& d) {
    return d.severity == Severity::Error;
  }));
}

int Report::Warnings() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Diagnostic& d) {
    return d.severity == Severity::Warning;
  }));
}

int Report::Status(bool strict) const {
  return Errors() > 0 || (strict && Warnings() > 0) ? exit_status::Failure : exit_status::Success;
}

void Report::Print(std::ostream& out) const {
  std::string line; // one buffer for every line
  for (const Diagnostic& d : items_) {
    line.clear();
    AppendDiagnostic(d, line);
    line += '\n';
    out << line;
  }
}

std::string Summary(int files, const Report& report) {
  std::string out = "checked " + Count(files, "file", "files") + ": ";
  int e = report.Errors(), w = report.Warnings();
  if (e == 0 && w == 0) return out + "no problems";
  if (e > 0) out += Count(e, "error", "errors");
  if (e > 0 && w > 0) out += ", ";
  if (w > 0) out += Count(w, "warning", "warnings");
  return out;
}

} // namespace setkit
