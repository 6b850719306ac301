/*
 * Turns a question file into pictures or text of its screens by playing it in the real game.
 * RunPreview reads the arguments and calls Preview, which finds the game and the pictures, builds
 * a temporary directory holding a catalog of the one set, and writes a key script. RunHeadless
 * then plays that script in a child process. The names from PreviewScreens tie the steps together:
 * they name the dumps in the script and later select the captions and the row marks. Signals are
 * held from start to end, so the child and the temporary directory are dealt with before setkit
 * dies.
 */
#include "tools/setkit/preview.h"

#include "common/exit_status.h"
#include "common/question_file.h"
#include "text/printable.h"
#include "text/utf8.h"
#include "tools/setkit/commands.h"
#include "tools/setkit/file_io.h"
#include "tools/setkit/forge_model.h"
#include "tools/setkit/line_breaks.h"
#include "tools/setkit/preview_marks.h"
#include "tools/setkit/record_roles.h"
#include "tools/setkit/terminal_width.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace setkit {

namespace {

// Where the build put the game and the demo pictures, for a setkit run from the build tree.
#ifndef SETKIT_BUILD_QUIZ
#define SETKIT_BUILD_QUIZ ""
#endif
#ifndef SETKIT_BUILD_PICTURES
#define SETKIT_BUILD_PICTURES ""
#endif
#ifndef SETKIT_INSTALLED_PICTURES
#define SETKIT_INSTALLED_PICTURES ""
#endif

// Preview compares the child's status with this, so an exit status of 0 also counts as a run that
// did not go through.
constexpr int GameExitStatus = exit_status::Failure; // the game ends with 1 on every quit

// Follows the kernel's link to the running executable, so the answer does not depend on the
// current directory or on how setkit was called. The path is empty when the link cannot be read.
fs::path OwnDirectory() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

// access with X_OK also succeeds for a directory that may be entered, hence the second test for a
// regular file.
bool IsProgram(const fs::path& p) {
  return !p.empty() && ::access(p.c_str(), X_OK) == 0 && fs::is_regular_file(p);
}

// A program named by the user is returned untested; if it cannot be run, the child writes the
// reason to the log that Preview prints. Otherwise the one beside setkit comes before the one in
// the build tree.
std::string FindQuiz(const std::string& given) {
  if (!given.empty()) return given;
  fs::path beside = OwnDirectory() / "quiz";
  if (IsProgram(beside)) return beside;
  if (IsProgram(SETKIT_BUILD_QUIZ)) return SETKIT_BUILD_QUIZ;
  return "";
}

// One missing picture rules the directory out: sets of pictures are not pieced together from
// several places.
bool HasPictures(const fs::path& dir) {
  for (int n = 1; n <= 4; ++n)
    if (!fs::is_regular_file(dir / ("quiz" + std::to_string(n) + ".gt3"))) return false;
  return true;
}

// A directory named by the user is returned as it is, and Preview tests it. Otherwise the first
// place with all four pictures wins, beginning with the question file's own, so a set that brings
// its pictures is shown with them.
std::string FindPictures(const std::string& given, const std::string& question_file) {
  if (!given.empty()) return given;
  // The path is made absolute first because a bare "set.q" has an empty parent, which the loop
  // would skip; this way it stands for the current directory.
  std::vector<fs::path> places = {fs::absolute(question_file).parent_path(),
                                  OwnDirectory().parent_path() / "share" / "palisander",
                                  SETKIT_INSTALLED_PICTURES, SETKIT_BUILD_PICTURES};
  for (const fs::path& p : places)
    if (!p.empty() && HasPictures(p)) return p;
  return "";
}

// A signal that would end setkit while a preview is made: it is held until the game has been
// ended and the working directory removed, then setkit dies of it as it would have.
volatile std::sig_atomic_t Stopping = 0;

// The handler only stores the signal's number, which is all a handler may safely do here.
// RunHeadless reads Stopping to end the game, and the destructor raises the signal again. Preview
// declares its object before the temporary directory, because locals are destroyed in reverse
// order.
class SignalsHeld {
public:
  SignalsHeld() {
    // The old action is read before the new one is set, so a signal that was ignored when setkit
    // started, as under nohup, stays ignored. held_ records which signals were really taken over.
    for (int i = 0; i < Count; ++i) {
      struct sigaction note = {};
      note.sa_handler = [](int sig) { Stopping = sig; };
      sigemptyset(&note.sa_mask);
      // No SA_RESTART: the wait for the game returns, so the game is ended at once.
      held_[i] = ::sigaction(Signals[i], nullptr, &old_[i]) == 0 && old_[i].sa_handler != SIG_IGN &&
                 ::sigaction(Signals[i], &note, nullptr) == 0;
    }
  }
  // The old actions must be back before the raise; with the noting handler still in place the
  // raise would only store the number again and setkit would live on.
  ~SignalsHeld() {
    for (int i = 0; i < Count; ++i)
      if (held_[i]) ::sigaction(Signals[i], &old_[i], nullptr);
    if (Stopping) ::raise(Stopping);
  }
  // A copy would put the old actions back and raise the signal a second time.
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
  static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
  static constexpr int Count = 3;
  struct sigaction old_[Count] = {};
  // True only where the handler was installed, so the destructor leaves the other signals
  // untouched.
  bool held_[Count] = {};
};

// Runs `program` in `dir` with the headless front-end on `script`; its messages go to `log`.
int RunHeadless(const std::string& program, const fs::path& dir, const fs::path& script,
                const fs::path& log, std::string& why) {
  // The result is the game's exit status, 0 to 255, or -1 with the reason in `why` when there is
  // no exit status to give.
  pid_t pid = ::fork();
  if (pid < 0) {
    why = std::strerror(errno);
    return -1;
  }
  // The child leaves by exec or by _exit, never by returning: a return would run Preview's
  // destructors in the child as well and delete the directory the parent is still using.
  if (pid == 0) {
    // With /dev/null as its input the game cannot take keys from the user's terminal or wait for
    // them.
    int in = ::open("/dev/null", O_RDONLY);
    // The log becomes both standard output and standard error below, so the message of a failed
    // execl lands in it too.
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || ::chdir(dir.c_str()) != 0) ::_exit(exit_status::CannotStart);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::setenv("PC98_FRONTEND", "headless", 1);
    ::setenv("PC98_SCRIPT", script.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::dprintf(2, "cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    ::_exit(exit_status::CannotStart);
  }
  int status = 0;
  // A signal noted before the wait begins would not interrupt waitpid, so it is passed on here
  // first.
  if (Stopping) ::kill(pid, Stopping);
  // A signal that arrives during the wait makes waitpid fail with EINTR. It is passed on to the
  // game and the wait goes on, so that the child is reaped before the directory is removed. Any
  // other error ends the wait.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      why = std::strerror(errno);
      return -1;
    }
    if (Stopping) ::kill(pid, Stopping);
  }
  // Without WUNTRACED waitpid reports only children that have ended, so one that did not exit was
  // killed by a signal and WTERMSIG is valid.
  if (!WIFEXITED(status)) {
    why = "the game was stopped by signal " + std::to_string(WTERMSIG(status));
    return -1;
  }
  return WEXITSTATUS(status);
}

// One pass over the input, so the ampersands it adds are not escaped again: "a<b" gives "a&lt;b".
// Working byte by byte is right for UTF-8, whose multi-byte characters hold no ASCII bytes.
std::string HtmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string Caption(const std::string& screen, const std::vector<std::string>& records) {
  if (screen == "title") return "Title menu";
  if (screen == "result") return "Result, every question answered with keypad 1";
  // Only question names reach this line; "q07" gives "07", which stoi reads as 7. Another name
  // without digits after its first letter would make stoi throw.
  int q = std::stoi(screen.substr(1));
  std::string caption = "Question " + std::to_string(q);
  int r = QuestionRecord(q);
  // A file with too few records still gets a caption, with the question's number alone.
  if (r < static_cast<int>(records.size())) {
    // Control bytes would break the caption's line; they show as spaces here.
    std::string text = records[r];
    // Done on the Shift-JIS bytes: the second byte of a two-byte character is 0x40 or above and
    // never 0x7F, so no character is damaged.
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    caption += ": " + text::SjisToUtf8(text);
  }
  return caption;
}

// The page names the images without a directory, so it must lie beside the PNGs. The style fixes
// each image at 640 by 400 because MarkBoxes places its boxes in those pixels.
std::string IndexHtml(const std::string& name, const std::vector<std::string>& records,
                      const std::vector<BadBreak>& breaks) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      HtmlEscape(name) +
      "</title>\n<style>\nbody { background: #202020; color: #e0e0e0; font-family: sans-serif; }\n"
      "figure { display: inline-block; margin: 12px; vertical-align: top; }\n"
      "img { width: 640px; height: 400px; image-rendering: pixelated; display: block; }\n"
      ".screen { position: relative; width: 640px; height: 400px; }\n"
      ".mark { position: absolute; box-sizing: border-box; border: 2px solid #ff5050; }\n"
      "figcaption { max-width: 640px; }\n.break { color: #ff9090; }\n</style>\n</head>\n"
      "<body>\n<h1>" +
      HtmlEscape(name) + "</h1>\n";
  // Rows the check warns about are boxed on the screen and told under it.
  for (const std::string& screen : PreviewScreens()) {
    std::vector<RowMark> marks = MarksOfScreen(screen, breaks);
    // The boxes go inside the "screen" div, whose relative position is the origin of their
    // coordinates. The screen names are letters and digits only and need no escaping.
    html += "<figure><div class=\"screen\"><img src=\"" + screen + ".png\" alt=\"" + screen +
            "\">" + MarkBoxes(marks) + "</div><figcaption>" + HtmlEscape(Caption(screen, records));
    for (const RowMark& m : marks)
      html += "<br><span class=\"break\">Row break: " + HtmlEscape(m.note) + "</span>";
    html += "</figcaption></figure>\n";
  }
  return html + "</body>\n</html>\n";
}

// The text dump without the blank ends of its rows and the empty rows at the bottom.
std::string Trimmed(const std::string& dump) {
  std::istringstream in(dump);
  std::string line, out, pending;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Empty rows wait in `pending` until a row with text follows, so those in the middle stay and
    // those at the end are dropped. "A  ", "", "B", "" becomes "A", "", "B". MarkedDump counts
    // rows and relies on the middle ones.
    pending += line + "\n";
    if (!line.empty()) out += pending, pending.clear();
  }
  return out;
}

// A file name as the headless script takes it whole: in quotes, so spaces and # stay in it.
std::string ScriptFile(const fs::path& path) {
  std::string quoted = "\"";
  for (char c : path.string()) {
    // The quote would end the name early and the backslash would be taken as an escape: a"b is
    // written as "a\"b".
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The script holds one command a line, and ScriptFile has no way to write a line break, so Preview
// refuses such directories.
bool HasLineBreak(const fs::path& path) {
  return path.string().find_first_of("\r\n") != std::string::npos;
}

// Owns the directory and removes it with all its contents at the end of the scope. When it cannot
// be made, Path() is empty and `why` holds the reason.
class TempDirectory {
public:
  explicit TempDirectory(std::string& why) {
    // mkdtemp replaces the six X in place, so it needs a string it can write to; afterwards the
    // string is the real path.
    std::string pattern = (fs::temp_directory_path() / "setkit-preview-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      why = std::strerror(errno);
    else
      path_ = pattern;
  }
  ~TempDirectory() {
    // The error is dropped, since the form of remove_all without an error code could throw out of
    // a destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
};

} // namespace

std::vector<std::string> PreviewScreens() {
  std::vector<std::string> screens = {"title"};
  for (int q = 1; q <= QuestionsPerSet; ++q) {
    std::string n = std::to_string(q);
    // Two digits throughout, 7 as "q07" and 12 as "q12": MarksOfScreen accepts only
    // three-character question names.
    screens.push_back("q" + std::string(n.size() < 2 ? "0" : "") + n);
  }
  screens.push_back("result");
  return screens;
}

// Everything that can be checked or prepared comes before the game is started, and each failure
// prints its reason and returns false. The destructors of `held` and `work` clean up on every
// return.
bool Preview(const PreviewOptions& options, std::ostream& out, std::ostream& err) {
  SignalsHeld held; // outlives the working directory, which is gone before setkit dies
  std::string data, why;
  if (!ReadWholeFile(options.question_file, data, why)) {
    err << options.question_file << ": error: cannot read it: " << why << "\n";
    return false;
  }
  std::string quiz = FindQuiz(options.quiz);
  if (quiz.empty()) {
    err << "setkit: cannot find the game program; name it with --quiz PROGRAM\n";
    return false;
  }
  std::string pictures = FindPictures(options.pictures, options.question_file);
  // FindPictures returns a directory the user named without looking into it, so it is tested here.
  if (pictures.empty() || !HasPictures(pictures)) {
    err << "setkit: cannot find the pictures quiz1.gt3 to quiz4.gt3"
        << (pictures.empty() ? "" : " in " + pictures)
        << "; name their directory with --pictures DIR\n";
    return false;
  }
  TempDirectory work(why);
  if (work.Path().empty()) {
    err << "setkit: cannot make a working directory: " << why << "\n";
    return false;
  }
  fs::path out_dir;
  if (!options.text) {
    std::error_code ec;
    fs::create_directories(options.out_dir, ec);
    // The game runs with the temporary directory as its current one, so a relative path in the
    // script would point in there.
    out_dir = fs::absolute(options.out_dir);
    if (ec || !fs::is_directory(out_dir)) {
      err << options.out_dir << ": error: cannot make the directory"
          << (ec ? ": " + ec.message() : "") << "\n";
      return false;
    }
  }

  // A catalog of this one set beside the pictures, as the game expects them.
  const fs::path& dir = work.Path();
  // The && stops at the first write that fails, so `why` keeps the reason for that one.
  bool ok = WriteWholeFile(dir / "set.q", data, why) &&
            WriteWholeFile(dir / "quiz.cfg", "set.q\r\n", why);
  for (int n = 1; ok && n <= 4; ++n) {
    std::string name = "quiz" + std::to_string(n) + ".gt3";
    std::error_code ec;
    fs::copy_file(fs::path(pictures) / name, dir / name, ec);
    if (ec) ok = false, why = ec.message();
  }
  if (!ok) {
    err << "setkit: cannot prepare the game's directory: " << why << "\n";
    return false;
  }

  // Every question is answered with keypad 1; the dumps are taken while a screen waits.
  if (HasLineBreak(dir) || HasLineBreak(out_dir)) {
    err << "setkit: " << (HasLineBreak(out_dir) ? out_dir : dir).string()
        << ": error: a directory whose name holds a line break cannot be given to the game\n";
    return false;
  }
  // A width of 1 gives the command "terminal 1 ", a width of 0 plain "text ".
  std::string text_dump =
      options.ambiguous ? "terminal " + std::to_string(options.ambiguous) + " " : "text ";
  auto dump = [&](const std::string& screen) {
    return options.text ? text_dump + ScriptFile(dir / (screen + ".txt"))
                        : "png " + ScriptFile(out_dir / (screen + ".png"));
  };
  std::vector<std::string> screens = PreviewScreens();
  // Each screen is dumped before the key that leaves it, and each "run" follows a key. The script
  // begins: run, dump title, KP1, run, dump q01, KP1, run.
  std::string script = "run\n" + dump(screens.front()) + "\ntap KP1\nrun\n";
  // Covers the questions only: the first and the last screen have their own lines, as the result
  // is left with RETURN and ESC instead of KP1.
  for (std::size_t i = 1; i + 1 < screens.size(); ++i)
    script += dump(screens[i]) + "\ntap KP1\nrun\n";
  script += dump(screens.back()) + "\ntap RETURN\nrun\ntap ESC\nrun\n";
  if (!WriteWholeFile(dir / "preview.script", script, why)) {
    err << "setkit: cannot write the game's script: " << why << "\n";
    return false;
  }
  int status = RunHeadless(quiz, dir, dir / "preview.script", dir / "game.log", why);
  if (status != GameExitStatus) {
    // The log lies in the temporary directory, so it is copied to `err` now, before the return
    // removes it.
    std::string log;
    ReadWholeFile(dir / "game.log", log, why);
    err << "setkit: the game (" << quiz << ") did not run the preview through"
        << (status < 0 ? ": " + why : ", exit status " + std::to_string(status)) << "\n"
        << log;
    return false;
  }

  std::vector<std::string> records = SplitQuestionFile(data).records;
  // The breaks come from setkit's own layout of the records, not from the game's dumps.
  std::vector<BadBreak> breaks = FindBadBreaks(records);
  if (options.text) {
    for (const std::string& screen : screens) {
      std::string text;
      if (!ReadWholeFile(dir / (screen + ".txt"), text, why)) {
        err << "setkit: the game wrote no dump of " << screen << ": " << why << "\n";
        return false;
      }
      // The blanks are trimmed before the marks are added, so each note stands right after its
      // row's text.
      out << "== " << Caption(screen, records) << "\n"
          << MarkedDump(Trimmed(text), MarksOfScreen(screen, breaks)) << "\n";
    }
    // A stream that failed, for example on a full disk, makes the preview fail too.
    return static_cast<bool>(out);
  }
  std::string name = fs::path(options.question_file).filename().string();
  if (!WriteWholeFile(out_dir / "index.html", IndexHtml(name, records, breaks), why)) {
    err << (out_dir / "index.html").string() << ": error: cannot write it: " << why << "\n";
    return false;
  }
  out << "setkit: " << screens.size() << " screens and index.html written to "
      << text::Printable(options.out_dir) << "\n";
  return true;
}

// Wrong arguments give UsageStatus and a preview that failed gives Failure, so a caller can tell
// them apart.
int RunPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PreviewOptions options;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--text") {
      options.text = true;
    } else if ((a == "--quiz" || a == "--pictures") && i + 1 < args.size()) {
      (a == "--quiz" ? options.quiz : options.pictures) = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      // An option that takes a value but stands last also ends up here, because the branch above
      // needs a following argument. A lone "-" does not: it counts as a file name.
      err << "setkit: unknown option " << a << " (or its value is missing)\n";
      return UsageStatus;
    } else {
      files.push_back(a);
    }
  }
  // One file with --text, two without; checked after the loop because --text may stand anywhere
  // among the arguments.
  if (files.size() != (options.text ? 1u : 2u)) {
    err << "setkit: preview needs FILE.q and OUTDIR (FILE.q alone with --text)\n";
    return UsageStatus;
  }
  options.question_file = files[0];
  if (!options.text) options.out_dir = files[1];
  if (options.text) options.ambiguous = OutputAmbiguousWidth();
  return Preview(options, out, err) ? exit_status::Success : exit_status::Failure;
}

} // namespace setkit
