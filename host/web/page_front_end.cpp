// The page's front-end: the program runs on the page's only thread, and wherever it waits the
// machine hands the thread over (Machine::RunHere). The turn shows a changed screen, then
// sleeps in the page's event loop until a key comes or the wait is over, and posts the keys
// that came. A program waiting for a key costs nothing: no timer runs unless the screen shows a
// cursor or blinking text, whose phase turns every 0.43 s.
//
// The page puts the font's packed form at /palisander/font.bin and the game's files in /game,
// the current directory, before main runs.
#include "common/exit_status.h"
#include "host/compose.h"
#include "host/display_clock.h"
#include "host/font.h"
#include "host/frontend.h"
#include "host/startup.h"
#include "host/web/page_bridge.h"
#include "host/web/page_keys.h"
#include "quiz/quiz_main.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

namespace host {
namespace {

constexpr const char* FontPath = "/palisander/font.bin";

bool UsesPhase(const pc98::ScreenSnapshot& s) {
  if (s.cursor.visible) return true;
  return std::any_of(std::begin(s.attrs), std::end(s.attrs),
                     [](std::uint8_t a) { return (a & AttrBlink) != 0; });
}

class PageFrontEnd final : public FrontEnd {
public:
  explicit PageFrontEnd(std::ostream& messages) : messages_(messages) {}

  pc98::ClockKind Clock() const override { return pc98::ClockKind::Real; }

  int Run(pc98::Machine& machine, pc98::GuestEntry entry) override {
    if (!LoadFont()) return exit_status::Failure;
    ForEachPageKey(PageKeyMap::DigitsAsKeypad, &page::AddKey);
    machine_ = &machine;
    int status = machine.RunHere(entry, &PageFrontEnd::Turn, this);
    Show(); // the last screen stays on the page behind its end
    machine_ = nullptr;
    return status;
  }

private:
  using SteadyClock = std::chrono::steady_clock;

  static void Turn(void* context, std::int64_t max_ms) {
    static_cast<PageFrontEnd*>(context)->TakeTurn(max_ms);
  }

  void TakeTurn(std::int64_t max_ms) {
    Show();
    double wait_ms = static_cast<double>(max_ms);
    if (phase_matters_) {
      std::int64_t now = NowUs();
      double to_phase = static_cast<double>(NextPhaseChangeUs(now) - now) / 1000.0;
      wait_ms = wait_ms < 0 ? to_phase : std::min(wait_ms, to_phase);
    }
    page::Wait(wait_ms, max_ms < 0);
    // The page sends each key as the 8251 would: its code, with the break bit on release.
    for (int code; (code = page::TakeKey()) >= 0;) {
      auto byte = static_cast<std::uint8_t>(code);
      machine_->PostKey(pc98::MakeCode(byte), pc98::EdgeOf(byte));
    }
  }

  // Composes and presents the screen when it changed, or when its blink phase turned.
  void Show() {
    DisplayPhase phase = PhaseAt(NowUs());
    std::uint64_t version = machine_->ScreenVersion();
    if (shown_any_ && version == shown_version_ && !(phase_matters_ && !(phase == shown_phase_)))
      return;
    machine_->Snapshot(*snapshot_);
    ComposeScreen(*snapshot_, font_, phase, rgb_.data());
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
      rgba_[4 * i] = rgb_[3 * i];
      rgba_[4 * i + 1] = rgb_[3 * i + 1];
      rgba_[4 * i + 2] = rgb_[3 * i + 2];
      rgba_[4 * i + 3] = 0xFF;
    }
    page::Present(rgba_.data(), phase.blink_shown, phase.cursor_shown);
    phase_matters_ = UsesPhase(*snapshot_);
    shown_version_ = version;
    shown_phase_ = phase;
    shown_any_ = true;
  }

  bool LoadFont() {
    std::ifstream in(FontPath, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    std::string error = "the font was not loaded with the page";
    if (!in.bad() && !bytes.empty() && font_.Unpack(bytes.data(), bytes.size(), error)) return true;
    messages_ << "quiz: " << error << '\n';
    return false;
  }

  std::int64_t NowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - start_)
        .count();
  }

  std::ostream& messages_;
  Font font_;
  pc98::Machine* machine_ = nullptr;
  std::unique_ptr<pc98::ScreenSnapshot> snapshot_ = std::make_unique<pc98::ScreenSnapshot>();
  std::vector<std::uint8_t> rgb_ = std::vector<std::uint8_t>(ScreenBytes);
  std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(ScreenWidth * ScreenHeight * 4);
  SteadyClock::time_point start_ = SteadyClock::now();
  std::uint64_t shown_version_ = 0;
  DisplayPhase shown_phase_;
  bool shown_any_ = false;
  bool phase_matters_ = false;
};

} // namespace
} // namespace host

int main() {
  std::ostringstream messages;
  host::PageFrontEnd front_end(messages);
  int status = host::RunOnFrontEnd(front_end, &QuizMain, "quiz", messages);
  host::page::Ended(status, messages.str().c_str());
  return status;
}
