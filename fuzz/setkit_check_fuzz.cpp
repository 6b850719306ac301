// Arbitrary bytes as what `setkit check` is given: named as a source (read as a question file,
// a UTF-8 source or a Shift-JIS source by its bytes) and, for one input in four by its bytes,
// named as a question file too, which reads bytes of a source as one long record.
// Every diagnostic names the file, a line within it (or none) and says something; they come in
// line order; the report prints.
#include "common/question_file.h"
#include "fuzz_support.h"
#include "tools/setkit/check.h"
#include "tools/setkit/report.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// One stream takes every input's report, written over from its start: only whether the report
// printed anything is looked at.
std::ostringstream& Printed() {
  static std::ostringstream out;
  out.seekp(0);
  return out;
}

void Check(const std::string& file, std::string_view bytes) {
  setkit::Report report;
  setkit::CheckInput(file, bytes, report);
  // Lines of a source, records of a question file: either way no more than the bytes' count
  // of separators, plus the last one, plus one for a count check that names the line after.
  int most = 2;
  for (char c : bytes) most += c == '\n' || c == static_cast<char>(Terminator);
  int last = 0;
  for (const setkit::Diagnostic& d : report.Items()) {
    FUZZ_CHECK(d.file == file);
    FUZZ_CHECK(d.line >= 0 && d.line <= most);
    FUZZ_CHECK(d.line >= last);
    last = d.line;
    FUZZ_CHECK(d.column >= 0);
    FUZZ_CHECK(d.column == 0 || d.line > 0);
    FUZZ_CHECK(!d.text.empty());
  }
  std::ostringstream& out = Printed();
  report.Print(out);
  FUZZ_CHECK(out.good());
  FUZZ_CHECK(report.Items().empty() || out.tellp() > 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check("set.txt", bytes);
  if (fuzz::Hash(data, size) % 4 == 0) Check("set.q", bytes);
  return 0;
}
