// The window front-end: the program runs free on the machine's thread (real clock); this, the
// main thread, runs SDL. It shows the screen only when the machine says it changed (the
// machine's wake-up, then screen_version) or a blink phase turned that the screen uses, at most
// once a display frame, and otherwise sleeps in SDL's event wait, so a waiting program costs
// nothing. The window opens when the program first changes the screen, so a program that ends
// before that (no "quiz.cfg") never shows one.
#include "common/exit_status.h"
#include "host/display_clock.h"
#include "host/font.h"
#include "host/frontend.h"
#include "host/pictures_folder.h"
#include "host/settings_file.h"
#include "host/window/held_keys.h"
#include "host/window/key_map.h"
#include "host/window/quiet_stderr.h"
#include "host/window/screenshot.h"
#include "host/window/sdl_screen.h"
#include "host/window/window_settings.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace host {
namespace {

constexpr int ClosedStatus = exit_status::Failure; // the window closed: as every end of the game
constexpr int CannotRunStatus = exit_status::Failure;
constexpr int ExitWaitMs = 5000; // for a program told to end, before its status is read

bool UsesPhase(const pc98::ScreenSnapshot& s) {
  if (s.cursor.visible) return true;
  return std::any_of(std::begin(s.attrs), std::end(s.attrs),
                     [](std::uint8_t a) { return (a & 0x02) != 0; });
}

class WindowFrontEnd final : public FrontEnd {
public:
  WindowFrontEnd(std::string program, WindowSettings settings, std::uint32_t wake_event)
      : program_(std::move(program)), settings_(settings), remembered_full_(settings.fullscreen),
        wake_event_(wake_event), screen_(settings.aspect) {}
  ~WindowFrontEnd() override {
    screen_.Close();
    SDL_Quit();
  }

  pc98::ClockKind Clock() const override { return pc98::ClockKind::Real; }
  int Run(pc98::Machine& machine, pc98::GuestEntry entry) override;

private:
  using SteadyClock = std::chrono::steady_clock;

  static void Wake(void* context);
  bool Loop(std::uint64_t first_version);
  void SleepUntilWoken(std::int64_t timeout_us);
  void Refresh();
  int TimeoutMs() const;
  void Handle(const SDL_Event& event);
  void KeyDown(const SDL_KeyboardEvent& key);
  void KeyUp(const SDL_KeyboardEvent& key);
  void ReleaseAll();
  void Break(std::uint8_t code); // a key's break code, never sooner than TapHoldMs after its make
  void Screenshot();
  void RememberFullScreen(bool full);

  std::int64_t NowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - start_)
        .count();
  }
  std::uint64_t ScreenVersion() { return machine_->ScreenVersion(); }
  std::ostream& Say() { return std::cerr << program_ << ": "; }

  std::string program_;
  WindowSettings settings_;
  std::string screenshots_;      // the folder F12 writes to, once known
  bool remembered_full_ = false; // as the settings file has it, as far as this run knows
  std::uint32_t wake_event_;
  SdlScreen screen_;
  Font font_;
  HeldKeys held_;
  std::int64_t made_ms_[128] = {}; // when each key's make code went to the machine
  pc98::Machine* machine_ = nullptr;
  std::unique_ptr<pc98::ScreenSnapshot> snapshot_ = std::make_unique<pc98::ScreenSnapshot>();
  std::vector<std::uint8_t> rgb_ = std::vector<std::uint8_t>(ScreenBytes);

  SteadyClock::time_point start_ = SteadyClock::now();
  std::int64_t frame_us_ = 1'000'000 / 60;
  std::int64_t next_frame_us_ = 0; // no frame is shown before this
  std::uint64_t shown_version_ = 0;
  DisplayPhase shown_phase_;
  bool phase_matters_ = false; // the shown screen has a cursor or blinking text
  bool compose_due_ = false;
  bool draw_due_ = false;
  bool quit_ = false;

  // Before the window opens there is no SDL event to wait for; the wake-up comes here too.
  std::mutex wake_mutex_;
  std::condition_variable wake_cv_;
  bool woken_ = false;
};

void WindowFrontEnd::Wake(void* context) {
  // On the program's thread, under the machine's lock: touch nothing of the machine.
  auto* self = static_cast<WindowFrontEnd*>(context);
  {
    std::lock_guard lock(self->wake_mutex_);
    self->woken_ = true;
  }
  self->wake_cv_.notify_one();
  SDL_Event event{};
  event.type = self->wake_event_;
  SDL_PushEvent(&event);
}

int WindowFrontEnd::Run(pc98::Machine& machine, pc98::GuestEntry entry) {
  std::string error;
  if (!font_.Load(error)) {
    Say() << error << '\n';
    return CannotRunStatus;
  }
  if (!font_.Notice().empty()) Say() << font_.Notice() << '\n';
  machine_ = &machine;
  std::uint64_t first_version = ScreenVersion();
  machine.SetHostWake(&WindowFrontEnd::Wake, this);
  start_ = SteadyClock::now();
  machine.Start(entry);

  bool shown = Loop(first_version);

  machine.SetHostWake(nullptr, nullptr);
  if (!machine.Exited()) machine.Terminate(ClosedStatus);
  machine.WaitExit(ExitWaitMs);
  screen_.Close();
  machine_ = nullptr;
  return shown ? machine.ExitStatus() : CannotRunStatus;
}

bool WindowFrontEnd::Loop(std::uint64_t first_version) {
  while (!machine_->Exited()) {
    if (!screen_.IsOpen()) {
      if (ScreenVersion() == first_version) {
        // The wake-up comes when the program settles; the phase timeout catches one that
        // draws without ever settling.
        SleepUntilWoken(NextPhaseChangeUs(NowUs()) - NowUs());
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
          if (event.type == SDL_QUIT) return true; // Ctrl+C or SIGTERM before any screen
        }
        continue;
      }
      std::string error;
      if (!screen_.Open(settings_.scale, settings_.fullscreen, error)) {
        Say() << error << '\n';
        return false;
      }
      frame_us_ = 1'000'000 / screen_.RefreshRateHz();
      compose_due_ = true;
    }
    Refresh();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, TimeoutMs())) {
      do Handle(event);
      while (SDL_PollEvent(&event));
    }
    if (quit_) break;
  }
  return true;
}

void WindowFrontEnd::SleepUntilWoken(std::int64_t timeout_us) {
  std::unique_lock lock(wake_mutex_);
  wake_cv_.wait_for(lock, std::chrono::microseconds(std::max<std::int64_t>(timeout_us, 1)),
                    [this] { return woken_; });
  woken_ = false;
}

void WindowFrontEnd::Refresh() {
  std::int64_t now = NowUs();
  DisplayPhase phase = PhaseAt(now);
  std::uint64_t version = ScreenVersion();
  if (version != shown_version_ || (phase_matters_ && !(phase == shown_phase_)))
    compose_due_ = true;
  if (now < next_frame_us_) return;
  if (compose_due_) {
    machine_->Snapshot(*snapshot_);
    ComposeScreen(*snapshot_, font_, phase, rgb_.data());
    phase_matters_ = UsesPhase(*snapshot_);
    shown_version_ = version; // the snapshot may be newer: one more look costs nothing
    shown_phase_ = phase;
    screen_.Upload(rgb_.data());
    compose_due_ = false;
    draw_due_ = true;
  }
  if (draw_due_) {
    screen_.Draw();
    draw_due_ = false;
    next_frame_us_ = now + frame_us_;
  }
}

int WindowFrontEnd::TimeoutMs() const {
  std::int64_t now = NowUs();
  std::int64_t deadline = NextPhaseChangeUs(now);
  if (compose_due_ || draw_due_) deadline = std::min(deadline, next_frame_us_);
  return static_cast<int>(std::max<std::int64_t>((deadline - now + 999) / 1000, 1));
}

void WindowFrontEnd::Handle(const SDL_Event& event) {
  switch (event.type) {
  case SDL_QUIT:
    quit_ = true;
    break;
  case SDL_WINDOWEVENT:
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ReleaseAll(); // its key releases go elsewhere now
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      draw_due_ = true;
      break;
    default:
      break;
    }
    break;
  case SDL_RENDER_TARGETS_RESET:
    draw_due_ = true;
    break;
  case SDL_RENDER_DEVICE_RESET:
    screen_.Restore();
    draw_due_ = true;
    break;
  case SDL_KEYDOWN:
    KeyDown(event.key);
    break;
  case SDL_KEYUP:
    KeyUp(event.key);
    break;
  default:
    break; // the wake-up among them: the loop looks at the machine again
  }
}

void WindowFrontEnd::KeyDown(const SDL_KeyboardEvent& key) {
  SDL_Scancode sc = key.keysym.scancode;
  bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  // The host's own keys, which the PC-98 does not have: nothing of them reaches the machine.
  if (sc == SDL_SCANCODE_F11 ||
      (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
    if (!key.repeat) RememberFullScreen(screen_.ToggleFullScreen());
    return;
  }
  if (sc == SDL_SCANCODE_F12) {
    if (!key.repeat) Screenshot();
    return;
  }
  if (key.repeat) return; // the PC-98's own repeat is not emulated; a held key stays made
  std::optional<std::uint8_t> code = PcKeyCode(sc, settings_.keymap);
  if (!code || !held_.Press(sc, *code)) return;
  std::int64_t now = machine_->NowMs();
  machine_->PostKey(*code, pc98::KeyEdge::Make, now);
  made_ms_[pc98::MakeCode(*code)] = now;
}

void WindowFrontEnd::KeyUp(const SDL_KeyboardEvent& key) {
  std::uint8_t code = 0;
  if (held_.Release(key.keysym.scancode, code)) Break(code);
}

// A busy loop can take a tap's press and release in one pass: the break code still comes
// pc98::TapHoldMs after the make code, or the program would never see the key go down (and a
// recorded session would replay without it).
void WindowFrontEnd::Break(std::uint8_t code) {
  std::int64_t made = made_ms_[pc98::MakeCode(code)];
  machine_->PostKey(code, pc98::KeyEdge::Break,
                    std::max(machine_->NowMs(), made + pc98::TapHoldMs));
}

void WindowFrontEnd::ReleaseAll() {
  for (std::uint8_t code : held_.ReleaseAll()) Break(code);
}

void WindowFrontEnd::Screenshot() {
  // Asked for the first time at the first shot: xdg-user-dir is a program of its own.
  if (screenshots_.empty()) {
    std::error_code ec;
    std::string here = std::filesystem::current_path(ec).string();
    screenshots_ = settings_.screenshots.empty() ? PicturesFolder(here) : settings_.screenshots;
  }
  std::string path, error;
  if (SaveScreenshot(rgb_.data(), screenshots_, path, error)) {
    Say() << "screenshot written to " << path << '\n';
  } else {
    Say() << "cannot write the screenshot: " << error << '\n';
  }
}

void WindowFrontEnd::RememberFullScreen(bool full) {
  if (settings_.settings_file.empty() || full == remembered_full_) return;
  std::string error;
  if (RememberSetting(settings_.settings_file, "fullscreen", full ? "yes" : "no", error)) {
    remembered_full_ = full;
  } else {
    Say() << "cannot remember full screen: " << error << '\n';
  }
}

} // namespace

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const char* program, std::string& why) {
  WindowSettings settings;
  if (!ReadWindowSettings(settings, why)) return nullptr;
  // A quiz that waits for a key has no reason to keep the display awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (!DisplayNamed(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                    std::getenv("SDL_VIDEODRIVER"))) {
    why = "no display can be opened (DISPLAY and WAYLAND_DISPLAY are not set)";
    return nullptr;
  }
  // Where the window was asked for by name there is no terminal to take over, and what the
  // drivers said may tell why it failed.
  const char* asked = std::getenv("PC98_FRONTEND");
  bool pass = asked && std::string_view(asked) == "window";
  QuietStderr quiet;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display can be opened (") + SDL_GetError() + ")";
    SDL_Quit();
    quiet.Release(pass);
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; a window there would leave
  // the player looking at no game at all, so those count only when asked for by name.
  if (!IsVisibleVideoDriver(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
    why = NoVisibleDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                           SDL_GetCurrentVideoDriver());
    SDL_Quit();
    quiet.Release(pass);
    return nullptr;
  }
  quiet.Release(true);
  std::uint32_t wake_event = SDL_RegisterEvents(1);
  if (wake_event == static_cast<std::uint32_t>(-1)) wake_event = SDL_USEREVENT;
  return std::make_unique<WindowFrontEnd>(program, settings, wake_event);
}

} // namespace host
