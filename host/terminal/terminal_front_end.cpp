#include "host/terminal/terminal_front_end.h"

#include "host/display_clock.h"
#include "host/settings.h"
#include "host/terminal/cell_frame.h"
#include "host/terminal/frame_writer.h"
#include "host/terminal/input_decoder.h"
#include "host/terminal/terminal_keys.h"
#include "host/terminal/tty_session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace host::terminal {
namespace {

// Disambiguated keys, press/repeat/release events, every key (Shift alone too) as a report.
constexpr int ProtocolFlags = 1 | 2 | 8;

// How wide the terminal draws an ambiguous character: one is written at the start of the
// second row (an answer from the first would read as a key) and the cursor asked for, hidden
// and wiped at once. Whether it shows images: the kitty graphics query, then the device
// attributes again, which every terminal answers, after the answer to the query if it has one
// (the first attributes, asked with the keyboard protocol, say whether it has sixel). Nothing
// is drawn until the answers come or AnswerWaitMs pass; a terminal that answers later still
// has its answers taken.
constexpr int ProbeRow = 2;
constexpr char ProbeBytes[] = "\x1b[2;1H\x1b[8m\u2460\x1b[6n\x1b[0m\x1b[2;1H\x1b[2K";
constexpr char GraphicsQueryBytes[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";
constexpr std::int64_t AnswerWaitMs = 250;

class TerminalRun {
public:
  TerminalRun(pc98::Machine& machine, TtySession& tty, const TerminalSettings& settings, int in_fd,
              int out_fd)
      : machine_(machine), tty_(tty), settings_(settings), in_fd_(in_fd), out_fd_(out_fd),
        builder_(settings.depth), writer_(settings.depth),
        ambiguous_(settings.ambiguous == 2 ? 2 : 1),
        screen_(std::make_unique<pc98::ScreenSnapshot>()), frame_(std::make_unique<TermFrame>()),
        start_(std::chrono::steady_clock::now()), start_version_(Version()) {
    builder_.SetAmbiguousWidth(ambiguous_);
  }

  // Runs until the program has ended, Ctrl+C was pressed or the terminal went away; returns
  // the exit status.
  int Loop() {
    Measure();
    for (;;) {
      if (int sig = tty_.Service()) End(128 + sig); // the terminal is given back as it closes
      if (ended_ || machine_.Exited()) break;
      if (tty_.TakeResumed()) Measure();
      if (tty_.TakeResized()) Measure();
      Draw();
      pollfd fds[2] = {{in_fd_, POLLIN, 0}, {tty_.WakeFd(), POLLIN, 0}};
      int n = ::poll(fds, 2, TimeoutMs());
      if (n < 0 && errno != EINTR) {
        End(1);
        break;
      }
      if (n > 0 && (fds[1].revents & POLLIN)) tty_.DrainWake();
      if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) ReadInput();
      inputs_.clear();
      decoder_.Expire(NowMs(), inputs_);
      Handle();
    }
    if (status_ >= 0) return status_;
    return machine_.ExitStatus();
  }

private:
  std::int64_t ElapsedUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }
  std::int64_t NowMs() const { return ElapsedUs() / 1000; }

  void End(int status) {
    if (ended_) return;
    ended_ = true;
    status_ = status;
    machine_.Terminate(status);
  }

  void Measure() {
    int columns = 0, rows = 0;
    if (!tty_.Size(columns, rows)) {
      columns = pc98::TextColumns; // a terminal that does not say: take it as just large enough
      rows = pc98::TextRows;
    }
    columns_ = columns;
    rows_ = rows;
    small_ = columns < pc98::TextColumns || rows < pc98::TextRows;
    top_ = small_ ? 0 : (rows - pc98::TextRows) / 2;
    left_ = small_ ? 0 : (columns - pc98::TextColumns) / 2;
    small_shown_ = false;
    if (graphics_ == GraphicsMode::Sixel) UseGraphics(GraphicsMode::Sixel); // cells may be new
    writer_.Invalidate();
    dirty_ = true;
  }

  // The size of a cell in dots, from the terminal's size in dots; false when it does not say.
  bool CellDots(int& width, int& height) const {
    winsize ws{};
    if (::ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    width = ws.ws_xpixel / ws.ws_col; // a border the size may count is less than a cell
    height = ws.ws_ypixel / ws.ws_row;
    return width > 0 && height > 0;
  }

  void UseGraphics(GraphicsMode mode) {
    int cell_width = 0, cell_height = 0;
    if (mode == GraphicsMode::Sixel && !CellDots(cell_width, cell_height))
      mode = GraphicsMode::Blocks;
    graphics_ = mode;
    builder_.SetGraphicsMode(mode);
    writer_.SetImages(mode, cell_width, cell_height, rows_);
    tty_.SetGraphics(mode);
    built_ = false;
    dirty_ = true;
  }

  // What the answers so far say, once they are all in or no longer waited for.
  void DecideGraphics() {
    graphics_pending_ = false;
    switch (settings_.graphics) {
    case TerminalGraphics::Blocks:
      return UseGraphics(GraphicsMode::Blocks);
    case TerminalGraphics::Kitty:
      return UseGraphics(GraphicsMode::Kitty);
    case TerminalGraphics::Sixel:
      return UseGraphics(GraphicsMode::Sixel);
    case TerminalGraphics::Auto:
      break;
    }
    UseGraphics(kitty_answered_ ? GraphicsMode::Kitty
                : sixel_said_   ? GraphicsMode::Sixel
                                : GraphicsMode::Blocks);
  }

  // Asks the terminal what it needs to be asked, once it shows the session's screen.
  void Ask() {
    if (settings_.ambiguous == 0 && rows_ >= ProbeRow) {
      tty_.Write(ProbeBytes);
      width_pending_ = true;
    }
    attributes_expected_ = 1; // with the keyboard protocol's question
    if (settings_.graphics == TerminalGraphics::Auto) {
      // Multiplexers show no such images and take the query for their status line.
      const char* term = std::getenv("TERM");
      bool multiplexer =
          term && (std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0);
      if (!multiplexer) {
        tty_.Write(GraphicsQueryBytes);
        attributes_expected_ = 2;
      }
      graphics_pending_ = true;
    } else {
      DecideGraphics();
    }
    if (width_pending_ || graphics_pending_) answers_until_ms_ = NowMs() + AnswerWaitMs;
  }

  std::uint64_t Version() { return machine_.ScreenVersion(); }

  void Draw() {
    out_.clear();
    if (!tty_.Shown()) {
      // Nothing is put up before the program first changes the screen.
      if (Version() == start_version_) return;
      tty_.Show();
      Ask();
    }
    if (width_pending_ || graphics_pending_) {
      if (NowMs() < answers_until_ms_) return;
      width_pending_ = false; // no answer: the width most terminals have stays
      if (graphics_pending_) DecideGraphics();
    }
    if (small_) {
      if (small_shown_) return;
      writer_.WriteTooSmall(columns_, rows_, out_);
      tty_.Write(out_);
      small_shown_ = true;
      return;
    }
    std::uint64_t version = Version();
    DisplayPhase phase = PhaseAt(ElapsedUs());
    bool turned = (frame_->follows_cursor && phase.cursor_shown != shown_phase_.cursor_shown) ||
                  (frame_->follows_blink && phase.blink_shown != shown_phase_.blink_shown);
    bool changed = version != shown_version_ || !built_;
    if (!dirty_ && !turned && !changed) return;
    if (changed) {
      machine_.Snapshot(*screen_);
      builder_.Build(*screen_, phase, *frame_);
      built_ = true;
    } else {
      builder_.Rephase(*screen_, phase, *frame_); // only the cursor or blinking text changes
    }
    writer_.Write(*frame_, top_, left_, out_, builder_.Graphics());
    tty_.Write(out_);
    shown_version_ = version;
    shown_phase_ = phase;
    dirty_ = false;
    // The screen is up again: the keys typed while it could not be seen go to the program now.
    std::vector<TermInput> held;
    held.swap(held_);
    for (const TermInput& in : held) Key(in);
  }

  int TimeoutMs() const {
    std::int64_t wait_ms = -1;
    if (width_pending_ || graphics_pending_)
      wait_ms = std::max<std::int64_t>(0, answers_until_ms_ - NowMs());
    if (!small_ && (frame_->follows_cursor || frame_->follows_blink)) {
      std::int64_t now_us = ElapsedUs();
      wait_ms = (NextPhaseChangeUs(now_us) - now_us + 999) / 1000;
    }
    if (std::int64_t deadline = decoder_.Deadline(); deadline >= 0) {
      std::int64_t until = deadline - NowMs();
      if (until < 0) until = 0;
      if (wait_ms < 0 || until < wait_ms) wait_ms = until;
    }
    return static_cast<int>(wait_ms);
  }

  void ReadInput() {
    char buffer[4096];
    ssize_t n = ::read(in_fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) { // the terminal has gone away
      End(1);
      return;
    }
    inputs_.clear();
    decoder_.Feed(buffer, static_cast<std::size_t>(n), NowMs(), inputs_);
    Handle();
  }

  void Handle() {
    for (const TermInput& in : inputs_) {
      if (ended_) return;
      switch (in.kind) {
      case TermInput::Kind::ProtocolFlags:
        if (!attributes_seen_) tty_.PushKeyboardProtocol(ProtocolFlags);
        break;
      case TermInput::Kind::DeviceAttributes:
        attributes_seen_ = true;
        if (in.flags & SixelFlag) sixel_said_ = true;
        if (++attributes_answers_ == attributes_expected_ &&
            settings_.graphics == TerminalGraphics::Auto)
          DecideGraphics();
        break;
      case TermInput::Kind::GraphicsAnswer:
        if (in.flags) kitty_answered_ = true;
        break;
      case TermInput::Kind::CursorPosition:
        Measured(in);
        break;
      case TermInput::Kind::Key:
        Key(in);
        break;
      }
    }
  }

  // The answer to the width probe.
  void Measured(const TermInput& in) {
    if (settings_.ambiguous != 0 || in.row != ProbeRow) return;
    width_pending_ = false;
    int width = in.column - 1 == 2 ? 2 : 1;
    if (width == ambiguous_) return;
    ambiguous_ = width;
    builder_.SetAmbiguousWidth(width);
    built_ = false; // the cells are laid out anew
    writer_.Invalidate();
    dirty_ = true;
  }

  void Key(const TermInput& in) {
    bool releases = tty_.KeyboardProtocol();
    MappedKey mapped = MapTerminalKey(in.key, in.modifiers, settings_.strict_digits && releases);
    switch (mapped.meaning) {
    case KeyMeaning::None:
      return;
    case KeyMeaning::Interrupt:
      if (in.action == KeyAction::Press) End(InterruptStatus);
      return;
    case KeyMeaning::Suspend:
      if (in.action == KeyAction::Press) tty_.Suspend();
      return;
    case KeyMeaning::PcKey:
      break;
    }
    // In a terminal too small for the screen the player cannot see what a key would answer:
    // keys wait until the screen is shown again (a few of them; more are typing blind).
    if (small_) {
      constexpr std::size_t MaxHeldKeys = 64;
      if (held_.size() < MaxHeldKeys) held_.push_back(in);
      return;
    }
    std::int64_t now = machine_.NowMs();
    std::int64_t& made = made_ms_[pc98::MakeCode(mapped.code)];
    if (releases) {
      // Host repeats are ignored: a held key stays made, as on the PC-98. A release that
      // follows its press at once (both in one read, over a slow line) still lets the press
      // be seen for pc98::TapHoldMs.
      if (in.action == KeyAction::Press) {
        machine_.PostKey(mapped.code, pc98::KeyEdge::Make, now);
        made = now;
      } else if (in.action == KeyAction::Release) {
        machine_.PostKey(mapped.code, pc98::KeyEdge::Break, std::max(now, made + pc98::TapHoldMs));
      }
      return;
    }
    machine_.PostKey(mapped.code, pc98::KeyEdge::Make, now);
    machine_.PostKey(mapped.code, pc98::KeyEdge::Break, now + pc98::TapHoldMs);
  }

  pc98::Machine& machine_;
  TtySession& tty_;
  const TerminalSettings& settings_;
  int in_fd_, out_fd_;
  InputDecoder decoder_;
  std::vector<TermInput> inputs_;
  std::vector<TermInput> held_; // keys typed while the terminal was too small
  FrameBuilder builder_;
  FrameWriter writer_;
  int ambiguous_; // the columns the terminal gives an ambiguous character
  GraphicsMode graphics_ = GraphicsMode::Blocks;
  // The answers to the questions of the start.
  bool width_pending_ = false, graphics_pending_ = false;
  std::int64_t answers_until_ms_ = 0;
  int attributes_expected_ = 1, attributes_answers_ = 0;
  bool kitty_answered_ = false, sixel_said_ = false;
  std::unique_ptr<pc98::ScreenSnapshot> screen_;
  std::unique_ptr<TermFrame> frame_;
  std::chrono::steady_clock::time_point start_;
  std::uint64_t start_version_; // the screen as the program found it
  std::string out_;

  int columns_ = 0, rows_ = 0, top_ = 0, left_ = 0;
  bool small_ = false, small_shown_ = false;
  bool dirty_ = true;
  bool built_ = false;
  std::uint64_t shown_version_ = 0;
  DisplayPhase shown_phase_;
  std::int64_t made_ms_[128] = {}; // when each key's make code went to the machine
  bool attributes_seen_ = false;
  bool ended_ = false;
  int status_ = -1;
};

} // namespace

bool ParseTerminalSettings(const char* colorterm, const char* keymap, TerminalSettings& settings,
                           std::string& error) {
  settings.depth = ChooseColourDepth(colorterm);
  settings.strict_digits = false;
  if (keymap && *keymap && std::strcmp(keymap, "keypad") != 0) {
    if (std::strcmp(keymap, "strict") != 0) {
      error = std::string(KeyMapVariable) + " is \"" + keymap +
              "\"; it must be keypad (the digits act as the keypad, as when unset) or strict";
      return false;
    }
    settings.strict_digits = true;
  }
  return true;
}

bool ParseAmbiguousWidth(const char* ambiwidth, TerminalSettings& settings, std::string& error) {
  settings.ambiguous = 0;
  std::string value = ambiwidth ? ambiwidth : "", why;
  if (!CheckSetting(SettingNamed("ambiwidth"), value, why)) {
    error = std::string(AmbiguousWidthVariable) + " is \"" + value + "\"; it must be " + why +
            ", or unset for the terminal to be asked";
    return false;
  }
  if (!value.empty()) settings.ambiguous = value[0] - '0';
  return true;
}

bool ParseTerminalGraphics(const char* graphics, TerminalSettings& settings, std::string& error) {
  settings.graphics = TerminalGraphics::Auto;
  std::string value = graphics ? graphics : "", why;
  if (!CheckSetting(SettingNamed("terminal-graphics"), value, why)) {
    error = std::string(GraphicsVariable) + " is \"" + value + "\"; it must be " + why;
    return false;
  }
  if (value == "kitty") settings.graphics = TerminalGraphics::Kitty;
  if (value == "sixel") settings.graphics = TerminalGraphics::Sixel;
  if (value == "blocks") settings.graphics = TerminalGraphics::Blocks;
  return true;
}

TerminalFrontEnd::TerminalFrontEnd(std::string program, TerminalSettings settings, int in_fd,
                                   int out_fd)
    : program_(std::move(program)), settings_(settings), in_fd_(in_fd), out_fd_(out_fd) {}

int TerminalFrontEnd::Run(pc98::Machine& machine, pc98::GuestEntry entry) {
  TtySession tty(in_fd_, out_fd_);
  std::string error;
  if (!tty.Open(error)) {
    std::cerr << program_ << ": " << error << '\n';
    return 1;
  }
  machine.SetHostWake(&TtySession::Wake, &tty);
  TerminalRun run(machine, tty, settings_, in_fd_, out_fd_); // notes the screen before it runs
  // The program's thread leaves the signals to this one, which sees to them between frames.
  sigset_t mask;
  TtySession::BlockSignals(mask);
  machine.Start(entry);
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  int status = run.Loop();
  machine.SetHostWake(nullptr, nullptr);
  constexpr int ExitWaitMs = 2000;
  machine.WaitExit(ExitWaitMs);
  tty.Close();
  return status;
}

} // namespace host::terminal

namespace host {

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const char* program, std::string& why) {
  if (::isatty(STDIN_FILENO) != 1) {
    why = "standard input is not a terminal";
    return nullptr;
  }
  if (::isatty(STDOUT_FILENO) != 1) {
    why = "standard output is not a terminal";
    return nullptr;
  }
  if (const char* term = std::getenv("TERM"); term && std::strcmp(term, "dumb") == 0) {
    why = "TERM is dumb: this terminal cannot place the cursor or show colours";
    return nullptr;
  }
  terminal::TerminalSettings settings;
  if (!terminal::ParseTerminalSettings(std::getenv("COLORTERM"),
                                       std::getenv(terminal::KeyMapVariable), settings, why) ||
      !terminal::ParseAmbiguousWidth(std::getenv(terminal::AmbiguousWidthVariable), settings,
                                     why) ||
      !terminal::ParseTerminalGraphics(std::getenv(terminal::GraphicsVariable), settings, why))
    return nullptr;
  return std::make_unique<terminal::TerminalFrontEnd>(program, settings, STDIN_FILENO,
                                                      STDOUT_FILENO);
}

} // namespace host
