#include "tools/setkit/report.h"

#include "common/exit_status.h"
#include "text/printable.h"
#include "tools/setkit/wording.h"

#include <algorithm>
#include <cstring>

namespace setkit {

namespace {

// Everything of a diagnostic's line but its file name, which the caller has written.
void AppendAfterFile(const Diagnostic& d, std::string& out) {
  out += ':';
  if (d.line > 0) Append(out, d.line, ":");
  if (d.column > 0) {
    Append(out, d.column, ": ");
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
  // A file name or a quoted record may hold control bytes; none reaches the terminal raw.
  text::AppendPrintable(d.text, out);
}

// Room for the line numbers, the severity and the line feed.
constexpr std::size_t LineFrame = 40;

} // namespace

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string out;
  out.reserve(d.file.size() + d.text.size() + LineFrame);
  text::AppendPrintable(d.file, out);
  AppendAfterFile(d, out);
  return out;
}

std::string_view Report::Keep(std::string_view s) {
  if (s.empty()) return {};
  if (s.size() > left_) {
    // Each block twice the last, up to a size that a report seldom fills.
    std::size_t size = std::max(next_block_, s.size());
    next_block_ = std::min<std::size_t>(next_block_ * 2, 1 << 20);
    blocks_.push_back(std::unique_ptr<char[]>(new char[size])); // written before it is read
    free_ = blocks_.back().get();
    left_ = size;
  }
  std::memcpy(free_, s.data(), s.size());
  std::string_view kept(free_, s.size());
  free_ += s.size();
  left_ -= s.size();
  return kept;
}

std::string_view Report::KeepFile(std::string_view file) {
  // A check names one file in all its diagnostics: kept once.
  if (!items_.empty() && items_.back().file == file) return items_.back().file;
  return Keep(file);
}

Report& Report::operator=(Report&& other) noexcept {
  items_ = std::exchange(other.items_, {});
  blocks_ = std::exchange(other.blocks_, {});
  free_ = std::exchange(other.free_, nullptr);
  left_ = std::exchange(other.left_, 0);
  next_block_ = std::exchange(other.next_block_, 4096);
  return *this;
}

void Report::Add(const Diagnostic& d) {
  // Most checks find a few dozen problems.
  if (items_.capacity() == 0) items_.reserve(64);
  Diagnostic kept = d;
  kept.file = KeepFile(d.file);
  kept.text = Keep(d.text);
  items_.push_back(kept);
}

void Report::Error(std::string_view file, int line, std::string_view text) {
  Add({file, line, 0, Severity::Error, text});
}

void Report::Warning(std::string_view file, int line, std::string_view text) {
  Add({file, line, 0, Severity::Warning, text});
}

void Report::Note(std::string_view file, std::string_view text) {
  Add({file, 0, 0, Severity::Note, text});
}

void Report::SortByLine(std::size_t from) {
  // The checks write in a few passes, each in line order: the runs in line order are found
  // and merged in pairs until one is left, each merge keeping the earlier run's first.
  auto by_line = [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; };
  std::vector<std::size_t>& runs = runs_; // where each run starts, then the end
  runs.clear();
  for (std::size_t i = from; i < items_.size(); ++i)
    if (i == from || items_[i].line < items_[i - 1].line) runs.push_back(i);
  if (runs.size() <= 1) return;
  runs.push_back(items_.size());
  std::vector<Diagnostic>& other = sorting_;
  other.resize(items_.size());
  std::vector<Diagnostic>* src = &items_;
  std::vector<Diagnostic>* dst = &other;
  while (runs.size() > 2) {
    std::size_t kept = 0;
    for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
      auto at = [&](std::size_t k) { return src->begin() + static_cast<std::ptrdiff_t>(k); };
      std::size_t begin = runs[r], mid = runs[r + 1];
      std::size_t end = r + 2 < runs.size() ? runs[r + 2] : mid;
      std::merge(at(begin), at(mid), at(mid), at(end),
                 dst->begin() + static_cast<std::ptrdiff_t>(begin), by_line);
      runs[kept++] = begin;
    }
    runs[kept++] = runs.back();
    runs.resize(kept);
    std::swap(src, dst);
  }
  if (src != &items_)
    std::copy(src->begin() + static_cast<std::ptrdiff_t>(from), src->end(),
              items_.begin() + static_cast<std::ptrdiff_t>(from));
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
  std::size_t size = 0;
  for (const Diagnostic& d : items_) size += d.file.size() + d.text.size() + LineFrame;
  std::string all;
  all.reserve(size);
  // The file's printable form is worked out once for each run of diagnostics about it.
  std::string_view file;
  std::string printed_file;
  for (const Diagnostic& d : items_) {
    if (printed_file.empty() || d.file.data() != file.data() || d.file.size() != file.size()) {
      file = d.file;
      printed_file.clear();
      text::AppendPrintable(file, printed_file);
    }
    all += printed_file;
    AppendAfterFile(d, all);
    all += '\n';
  }
  out.write(all.data(), static_cast<std::streamsize>(all.size()));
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
