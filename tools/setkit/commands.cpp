#include "tools/setkit/commands.h"

#include "tools/setkit/check.h"
#include "tools/setkit/exporter.h"
#include "tools/setkit/file_io.h"
#include "tools/setkit/report.h"
#include "tools/setkit/utf8_source.h"

#include <filesystem>
#include <iostream>

namespace setkit {

namespace {

const char UsageText[] =
    "usage: setkit check [--strict] FILE...\n"
    "       setkit import [--strict] [--force] IN OUT\n"
    "       setkit export FILE.q [OUT]\n"
    "       setkit preview [--quiz PROGRAM] [--pictures DIR] FILE.q OUTDIR\n"
    "       setkit preview --text [--quiz PROGRAM] [--pictures DIR] FILE.q\n"
    "\n"
    "check   reports every problem of Shift-JIS or UTF-8 sources and question files;\n"
    "        exit status 1 on errors (with --strict on warnings too), 0 when clean\n"
    "import  converts a UTF-8 source to the Shift-JIS source setforge reads and checks it;\n"
    "        OUT is written only when the check passes (--force writes it anyway)\n"
    "export  writes a question file back as a UTF-8 source (to standard output without OUT)\n"
    "preview shows the set as the game does: PNG screens and index.html, or text\n";

int UsageError(std::ostream& err, const std::string& why) {
  if (!why.empty()) err << "setkit: " << why << "\n";
  err << UsageText;
  return UsageStatus;
}

// Splits leading options off `args`; false when one is not in `known`.
bool TakeOptions(const std::vector<std::string>& args, const std::vector<std::string>& known,
                 std::vector<std::string>& options, std::vector<std::string>& rest,
                 std::string& bad) {
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-' && a != "-" && rest.empty()) {
      bool ok = false;
      for (const std::string& k : known) ok = ok || a == k;
      if (!ok) {
        bad = a;
        return false;
      }
      options.push_back(a);
    } else {
      rest.push_back(a);
    }
  }
  return true;
}

// Writing the result over the input would lose the input.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

bool Has(const std::vector<std::string>& options, const char* name) {
  for (const std::string& o : options)
    if (o == name) return true;
  return false;
}

} // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> options, files;
  std::string bad;
  if (!TakeOptions(args, {"--strict"}, options, files, bad))
    return UsageError(err, "unknown option " + bad);
  if (files.empty()) return UsageError(err, "check needs at least one file");
  Report report;
  for (const std::string& file : files) {
    std::string data, why;
    if (!ReadWholeFile(file, data, why)) {
      report.Error(file, 0, "cannot read it: " + why);
      continue;
    }
    CheckInput(file, data, report);
  }
  report.Print(out);
  out << Summary(static_cast<int>(files.size()), report) << "\n";
  return report.Status(Has(options, "--strict"));
}

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> options, files;
  std::string bad;
  if (!TakeOptions(args, {"--strict", "--force"}, options, files, bad))
    return UsageError(err, "unknown option " + bad);
  if (files.size() != 2) return UsageError(err, "import needs IN and OUT");
  const std::string &in = files[0], &target = files[1];
  if (SameFile(in, target)) {
    err << target << ": error: OUT is the input itself; nothing written\n";
    return exit_status::Failure;
  }
  std::string data, why;
  if (!ReadWholeFile(in, data, why)) {
    err << in << ": error: cannot read it: " << why << "\n";
    return exit_status::Failure;
  }
  Utf8Conversion conv = ConvertUtf8Source(data);
  Report report;
  CheckConvertedSource(in, conv, report);
  report.SortByLine(0);
  report.Print(out);
  out << Summary(1, report) << "\n";
  bool strict = Has(options, "--strict");
  if (!conv.problems.empty()) {
    out << "setkit: " << target << " not written: " << in << " holds text with no Shift-JIS form\n";
    return exit_status::Failure;
  }
  int status = report.Status(strict);
  if (status != 0 && !Has(options, "--force")) {
    out << "setkit: " << target << " not written: fix the problems above first (--force "
        << "writes it anyway)\n";
    return status;
  }
  if (!WriteWholeFile(target, conv.sjis, why)) {
    err << target << ": error: cannot write it: " << why << "\n";
    return exit_status::Failure;
  }
  return status;
}

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args.size() > 2)
    return UsageError(err, "export needs FILE.q and at most OUT");
  const std::string& in = args[0];
  if (args.size() == 2 && SameFile(in, args[1])) {
    err << args[1] << ": error: OUT is the question file itself; nothing written\n";
    return exit_status::Failure;
  }
  std::string data, why, text;
  if (!ReadWholeFile(in, data, why)) {
    err << in << ": error: cannot read it: " << why << "\n";
    return exit_status::Failure;
  }
  Report report;
  bool ok = ExportQuestionFile(in, data, text, report);
  report.Print(err);
  if (!ok) {
    err << "setkit: nothing written\n";
    return exit_status::Failure;
  }
  if (args.size() == 1 || args[1] == "-") {
    out << text;
    return out ? exit_status::Success : exit_status::Failure;
  }
  if (!WriteWholeFile(args[1], text, why)) {
    err << args[1] << ": error: cannot write it: " << why << "\n";
    return exit_status::Failure;
  }
  return exit_status::Success;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << UsageText;
    return args.empty() ? UsageStatus : exit_status::Success;
  }
  std::string command = args[0];
  args.erase(args.begin());
  if (command == "check") return RunCheck(args, std::cout, std::cerr);
  if (command == "import") return RunImport(args, std::cout, std::cerr);
  if (command == "export") return RunExport(args, std::cout, std::cerr);
  if (command == "preview") return RunPreview(args, std::cout, std::cerr);
  return UsageError(std::cerr, "unknown command " + command);
}

} // namespace setkit
