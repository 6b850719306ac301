/*
 * Runs tmux, GNU screen or xterm behind one interface and turns what each one holds into a
 * CapturedScreen. MakeRealTerminal picks the class, and Start must succeed before keys are sent or
 * captures mean anything. WaitFor then captures again and again, comparing each result with the
 * machine's screen at the terminal's own width for ambiguous characters. tmux is read directly
 * through its pane, while screen and xterm are asked to write a dump into the shared directory,
 * which is polled until it is complete. A capture that comes too early is empty or partial, and
 * the next round replaces it.
 */
#include "real_terminals.h"

#include "game_paths.h"
#include "support/file_text.h"
#include "tmux_pane.h"
#include "window/virtual_display.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace testing_terminal {
namespace {

// xterm gets the same size as the text "80x25" in its arguments, so a change here has to be made
// there too.
constexpr int Columns = 80, Rows = 25;

// A dump the terminal writes in its own time: read once it holds every row.
std::string ReadDump(const std::string& path) {
  // A file can exist before its contents do, so the whole of it is read again every 20 ms until it
  // has 25 line ends: with 24 the wait goes on. After about two seconds the text is returned as it
  // is, and a short dump then shows up as differences.
  std::string text;
  for (int waited = 0; waited < 2000; waited += 20) {
    text = testing_support::FileText(path);
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    if (lines >= static_cast<std::size_t>(Rows)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return text;
}

// The name goes into the shell command unquoted, so it must be a plain program name.
bool Installed(const std::string& program) {
  int status = 0;
  RunCommand("command -v " + program + " >/dev/null 2>&1", status);
  return status == 0;
}

// The command as a script of its own, for the terminals that run a file.
std::string WriteScript(const std::string& directory, const std::string& command) {
  // The name is fixed, so two terminals must not share a directory: the second would overwrite the
  // first one's command.
  std::string path = directory + "/terminal-command.sh";
  std::ofstream(path) << command << "\n";
  return path;
}

class TmuxTerminal : public RealTerminal {
public:
  explicit TmuxTerminal(const std::string& directory) : directory_(directory), pane_(directory) {}
  int Ambiguous() const override { return 1; }
  bool Start(const std::string& command, std::string& why) override {
    if (!TmuxPane::Available()) {
      why = "tmux is not installed";
      return false;
    }
    if (!pane_.Start(WriteScript(directory_, command), Columns, Rows)) {
      why = "tmux did not start";
      return false;
    }
    return true;
  }
  // The 1 is the same width that Ambiguous reports; the two have to agree or the columns after an
  // ambiguous character would be read wrongly.
  CapturedScreen Capture() override { return FromText(pane_.Screen(), Columns, 1); }
  void Key(const std::string& name) override { pane_.Keys(name); }

private:
  std::string directory_;
  TmuxPane pane_;
};

// GNU screen needs a terminal to run in: a tmux pane, whose own view of the cells is not
// looked at. Its hardcopy is read instead, which shows screen's own cells.
class ScreenTerminal : public RealTerminal {
public:
  explicit ScreenTerminal(const std::string& directory)
      : directory_(directory), sockets_(directory + "/screen-sockets"), pane_(directory) {}
  // The body runs before the members are destroyed, so screen is told to quit while the pane it
  // runs in is still there.
  ~ScreenTerminal() override {
    if (started_) Screen("-X quit");
  }
  int Ambiguous() const override { return 2; }
  bool Start(const std::string& command, std::string& why) override {
    if (!TmuxPane::Available() || !Installed("screen")) {
      why = "GNU screen or tmux is not installed";
      return false;
    }
    // screen refuses a socket directory that others can enter, hence mode 0700. A directory of its
    // own also keeps this session apart from any the user has running.
    std::filesystem::create_directories(sockets_);
    ::chmod(sockets_.c_str(), 0700);
    std::string rc = directory_ + "/screenrc";
    // When its terminal goes, screen ends with what runs in it instead of waiting detached.
    std::ofstream(rc) << "cjkwidth on\nstartup_message off\ndefutf8 on\nhardstatus off\n"
                         "autodetach off\nvbell off\n";
    // Two scripts are nested: the pane runs the outer one, which becomes screen, and screen runs
    // the inner one with the command. This spares the command a second round of quoting.
    std::string script = WriteScript(directory_, command);
    std::string outer = directory_ + "/screen-outer.sh";
    std::ofstream(outer) << "SCREENDIR=" << ShellQuote(sockets_) << " exec screen -U -c "
                         << ShellQuote(rc) << " -S palisander sh " << ShellQuote(script) << "\n";
    if (!pane_.Start(outer, Columns, Rows)) {
      why = "tmux did not start";
      return false;
    }
    // Says only that the pane runs the outer script. screen itself may still be starting, which
    // Capture allows for.
    started_ = true;
    return true;
  }
  CapturedScreen Capture() override {
    std::string file = directory_ + "/hardcopy";
    // With the old dump gone, a file found below can only come from this request.
    std::filesystem::remove(file);
    Screen("-X hardcopy " + ShellQuote(file));
    for (int waited = 0; waited < 2000 && !std::filesystem::exists(file); waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!std::filesystem::exists(file)) return {}; // screen is not up yet
    return FromScreenHardcopy(ReadDump(file), Columns);
  }
  // The keys are typed into the outer pane, and screen reads them there as its keyboard.
  void Key(const std::string& name) override { pane_.Keys(name); }

private:
  // Reaches the session by the socket directory and session name given in the outer script, so
  // these must match. The status is dropped: before the session is up the command does nothing,
  // and Capture sees that no file came.
  void Screen(const std::string& arguments) {
    int status = 0;
    RunCommand("SCREENDIR=" + ShellQuote(sockets_) + " screen -S palisander " + arguments +
                   " >/dev/null 2>&1",
               status);
  }

  std::string directory_, sockets_;
  TmuxPane pane_;
  bool started_ = false;
};

// xterm prints its screen to a file on a key bound for it; keys reach it as synthetic events,
// which it is told to accept.
class XtermTerminal : public RealTerminal {
public:
  explicit XtermTerminal(const std::string& directory) : directory_(directory) {}
  int Ambiguous() const override { return 2; }
  bool Start(const std::string& command, std::string& why) override {
    std::string xterm = testing_window::FindProgram("xterm");
    if (xterm.empty() || !Installed("xdotool")) {
      why = "xterm or xdotool is not installed";
      return false;
    }
    if (!display_.Start(why, "1024x768")) return false;
    testing_window::ChildOptions options;
    options.argv = {xterm,
                    "-cjk_width",
                    "-u8",
                    "-geometry",
                    "80x25",
                    "-xrm",
                    "XTerm*allowSendEvents: true",
                    "-xrm",
                    "XTerm*printFileImmediate: " + directory_ + "/print",
                    "-xrm",
                    "XTerm*printOptsImmediate: 1",
                    "-xrm",
                    "XTerm.VT100.translations: #override <Key>F12: print-immediate()",
                    "-e",
                    "sh",
                    WriteScript(directory_, command)};
    // The display name exists only once the virtual server has started, so this must follow
    // display_.Start. The UTF-8 locale goes with -u8.
    options.set_env = {"DISPLAY=" + display_.Name(), "LC_ALL=C.UTF-8"};
    if (!xterm_.Start(options, why)) return false;
    // xterm is a separate process whose window appears some time after Start, so it is looked for
    // every 50 ms. The search prints one window number per line and the first is kept for Key. A
    // window does not mean that the command has drawn yet; WaitFor covers that.
    for (int waited = 0; waited < 20000; waited += 50) {
      int status = 0;
      std::string out = display_.Run("xdotool search --class xterm", status);
      if (status == 0 && !out.empty()) {
        window_ = out.substr(0, out.find('\n'));
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "xterm showed no window";
    return false;
  }
  CapturedScreen Capture() override {
    // Files are matched by the start of their name, as xterm adds to the given prefix. Earlier
    // prints are removed first, or the loop below could return an old screen.
    for (const auto& e : std::filesystem::directory_iterator(directory_))
      if (e.path().filename().string().rfind("print", 0) == 0) std::filesystem::remove(e.path());
    Key("F12");
    for (int waited = 0; waited < 2000; waited += 20) {
      for (const auto& e : std::filesystem::directory_iterator(directory_))
        if (e.path().filename().string().rfind("print", 0) == 0)
          return FromXtermPrint(ReadDump(e.path().string()), Columns);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // No print appeared in about two seconds; the empty capture makes WaitFor try again while it
    // has time.
    return {};
  }
  // Needs the window number found by Start. The event is sent to that window directly, which xterm
  // accepts only because of allowSendEvents.
  void Key(const std::string& name) override {
    int status = 0;
    display_.Run("xdotool key --window " + window_ + " " + name, status);
  }

private:
  std::string directory_;
  testing_window::VirtualDisplay display_;
  testing_window::ChildProcess xterm_; // ended before the server
  std::string window_;
};

} // namespace

// The deadline is looked at after a capture, so there is at least one even with a timeout of 0. A
// slow capture can carry the wait past the limit, as it is not interrupted.
std::string RealTerminal::WaitFor(const MachineScreen& machine, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    std::string differences = Differences(machine, Capture(), Ambiguous());
    if (differences.empty() || std::chrono::steady_clock::now() > end) return differences;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::unique_ptr<RealTerminal> MakeRealTerminal(TerminalKind kind, const std::string& directory) {
  switch (kind) {
  case TerminalKind::Tmux:
    return std::make_unique<TmuxTerminal>(directory);
  case TerminalKind::ScreenCjk:
    return std::make_unique<ScreenTerminal>(directory);
  case TerminalKind::XtermCjk:
    return std::make_unique<XtermTerminal>(directory);
  }
  return nullptr;
}

} // namespace testing_terminal
