/*
 * Takes setkit's command line apart, runs the check, import or export it asks for, and hands back
 * the process's exit status. Main picks the command and passes on the remaining arguments with the
 * two output streams. The commands defined here share one course: read the options, turn wrong
 * usage away before a file is opened, load the input whole, let the checking or converting code
 * fill a Report, print that, and only then decide on output. Import and export build their result
 * in memory, so a refused run leaves the target untouched.
 */
#include "tools/setkit/commands.h"

#include "text/printable.h"
#include "tools/setkit/check.h"
#include "tools/setkit/export_csv.h"
#include "tools/setkit/exporter.h"
#include "tools/setkit/file_io.h"
#include "tools/setkit/import.h"
#include "tools/setkit/report.h"
#include "tools/setkit/utf8_source.h"

#include <filesystem>
#include <iostream>

namespace setkit {

namespace {

// Printed both as help and after a usage mistake. The option parsers do not read this text: each
// command spells its own option names, so a new option has to be added there and here.
const char UsageText[] =
    "usage: setkit check [--strict] FILE...\n"
    "       setkit import [--strict] [--force] [--format F] [--encoding E]\n"
    "                     [--title TEXT] [--description TEXT] IN OUT\n"
    "       setkit export [--csv] FILE.q [OUT]\n"
    "       setkit preview [--quiz PROGRAM] [--pictures DIR] FILE.q OUTDIR\n"
    "       setkit preview --text [--quiz PROGRAM] [--pictures DIR] FILE.q\n"
    "       setkit publish [--site DIR] GAME_DIR OUT\n"
    "\n"
    "check   reports every problem of Shift-JIS or UTF-8 sources and question files;\n"
    "        exit status 1 on errors (with --strict on warnings too), 0 when clean\n"
    "import  converts a line source (UTF-8 or CP932), a spreadsheet's CSV or TSV, or an\n"
    "        Aiken file to the Shift-JIS source setforge reads and checks it; OUT is written\n"
    "        only when the check passes (--force writes it anyway). F: lines, csv, tsv or\n"
    "        aiken (found from the file when not given); E: utf-8, cp932 or utf-16\n"
    "export  writes a question file back as a UTF-8 source, or with --csv as a spreadsheet\n"
    "        (to standard output without OUT)\n"
    "preview shows the set as the game does: PNG screens and index.html, or text\n"
    "publish checks a game directory (quiz.cfg, question files, pictures) and packs it with\n"
    "        the web build into OUT, a static site that plays it\n";

// An empty `why` leaves out the reason line and prints the usage alone. The status is returned so
// that a command can end with `return UsageError(...)`.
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
    // `rest.empty()` ends the options at the first plain argument: from there on everything is a
    // file, even with a leading dash. A single "-" is never an option, which lets export take it
    // as its OUT.
    if (a.size() > 1 && a[0] == '-' && a != "-" && rest.empty()) {
      bool ok = false;
      for (const std::string& k : known) ok = ok || a == k;
      if (!ok) {
        // Only the bare option is handed back; the callers put "unknown option " in front.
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
  // With an error code the comparison does not throw. A target that does not exist yet gives
  // false, so a new OUT passes as a different file.
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

bool Has(const std::vector<std::string>& options, const char* name) {
  for (const std::string& o : options)
    if (o == name) return true;
  return false;
}

} // namespace

// One Report gathers the findings of all the files and is printed once, after the last of them, so
// the exit status answers for the whole run.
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
      // An unreadable file becomes an error in the report instead of ending the run, so the files
      // after it are still checked. It also stays in the number of files given to Summary.
      report.Error(file, 0, "cannot read it: " + why);
      continue;
    }
    CheckInput(file, data, report);
  }
  report.Print(out);
  out << Summary(static_cast<int>(files.size()), report) << "\n";
  return report.Status(Has(options, "--strict"));
}

namespace {

// Options that take a value, as "--name VALUE" or "--name=VALUE"; false with the reason when
// the value is missing or the option unknown.
bool TakeImportOptions(const std::vector<std::string>& args, ImportOptions& options, bool& strict,
                       bool& force, std::vector<std::string>& files, std::string& bad) {
  // Unlike TakeOptions, this accepts options before, between and after the files. When an option
  // is repeated, the later value replaces the earlier one. `bad` receives the whole message here,
  // not just the option.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i], value;
    bool takes = false;
    for (const char* name : {"--format", "--encoding", "--title", "--description"}) {
      std::string n = name;
      if (a == n) {
        if (i + 1 == args.size()) {
          bad = n + " needs a value";
          return false;
        }
        // The next argument is taken whatever it looks like: `--title --strict` makes "--strict"
        // the title. Advancing `i` keeps the value from being read again as an option or a file.
        value = args[++i], takes = true;
      } else if (a.rfind(n + "=", 0) == 0) {
        // For "--format=csv", n.size() + 1 is 9, so the value is "csv". `a` is cut back to the
        // bare name because the tests below compare it with "--format" and the like.
        value = a.substr(n.size() + 1), takes = true, a = n;
      }
      if (takes) break;
    }
    if (takes && a == "--format" && !ParseFormat(value, options.format)) {
      bad = "unknown format " + value + " (lines, csv, tsv or aiken)";
      return false;
    }
    if (takes && a == "--encoding" && !ParseEncoding(value, options.encoding)) {
      bad = "unknown encoding " + value + " (utf-8, cp932 or utf-16)";
      return false;
    }
    // The flag is kept apart from the text because `--title=` gives an empty title, which must
    // still differ from no title given.
    if (takes && a == "--title") options.has_title = true, options.title = value;
    if (takes && a == "--description") options.has_description = true, options.description = value;
    if (takes) continue;
    if (a == "--strict") {
      strict = true;
    } else if (a == "--force") {
      force = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      bad = "unknown option " + a;
      return false;
    } else {
      files.push_back(a);
    }
  }
  return true;
}

} // namespace

// Three gates stand between the report and the write: the input must be readable as a set, its
// text must convert without problems, and the check must pass. --force opens only the last one.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ImportOptions options;
  std::vector<std::string> files;
  std::string bad;
  bool strict = false, force = false;
  if (!TakeImportOptions(args, options, strict, force, files, bad)) return UsageError(err, bad);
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
  Report report;
  ImportedSet set = ReadForImport(in, data, options, report);
  report.Print(out);
  out << Summary(1, report) << "\n";
  if (!set.readable) {
    // Names are escaped here because `out` is standard output, which Main leaves unfiltered; the
    // messages sent to `err` rely on the filter Main installs.
    out << "setkit: " << text::Printable(target) << " not written: " << text::Printable(in)
        << " cannot be read as a set\n";
    return exit_status::Failure;
  }
  // This comes before the status test so that --force cannot write a result with unconverted text
  // behind it.
  if (!set.conv.problems.empty()) {
    out << "setkit: " << text::Printable(target) << " not written: " << text::Printable(in)
        << " holds text with no Shift-JIS form\n";
    return exit_status::Failure;
  }
  int status = report.Status(strict);
  // With --strict, warnings alone make the status nonzero, so they hold back the write as well.
  if (status != 0 && !force) {
    out << "setkit: " << text::Printable(target)
        << " not written: fix the problems above first (--force "
        << "writes it anyway)\n";
    return status;
  }
  if (!WriteWholeFile(target, set.conv.sjis, why)) {
    err << target << ": error: cannot write it: " << why << "\n";
    return exit_status::Failure;
  }
  // After a forced write this is still the check's nonzero status, so a calling script sees that
  // the written file has problems.
  return status;
}

// The whole export is built in `text` before any of it goes out, so a failed export puts nothing
// on standard output either.
int RunExport(const std::vector<std::string>& all, std::ostream& out, std::ostream& err) {
  std::vector<std::string> options, args;
  std::string bad;
  if (!TakeOptions(all, {"--csv"}, options, args, bad))
    return UsageError(err, "unknown option " + bad);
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
  bool ok = Has(options, "--csv") ? ExportCsv(in, data, text, report)
                                  : ExportQuestionFile(in, data, text, report);
  // The report goes to `err`, unlike in the other commands, because `out` may carry the export
  // itself and messages would mix into it.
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

// `shown` must be built before the swap: it takes the original buffer of std::cerr to write
// through, and after the swap it would be given itself.
int Main(int argc, char** argv) {
  // Every message on standard error shows names and text from outside with their control bytes
  // escaped; standard output carries exports as they are.
  text::PrintableLines shown(std::cerr.rdbuf());
  // Declared after `shown`, this is destroyed before it, so std::cerr has its own buffer back on
  // every return before the filter goes away.
  struct Restore {
    std::streambuf* old;
    ~Restore() { std::cerr.rdbuf(old); }
  } restore{std::cerr.rdbuf(&shown)};
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << UsageText;
    // The same text answers both cases, but a call without arguments counts as wrong usage while
    // asking for help succeeds.
    return args.empty() ? UsageStatus : exit_status::Success;
  }
  std::string command = args[0];
  // The commands expect their arguments without the command's name; left in, it would be taken as
  // the first file.
  args.erase(args.begin());
  if (command == "check") return RunCheck(args, std::cout, std::cerr);
  if (command == "import") return RunImport(args, std::cout, std::cerr);
  if (command == "export") return RunExport(args, std::cout, std::cerr);
  if (command == "preview") return RunPreview(args, std::cout, std::cerr);
  if (command == "publish") return RunPublish(args, std::cout, std::cerr);
  return UsageError(std::cerr, "unknown command " + command);
}

} // namespace setkit
