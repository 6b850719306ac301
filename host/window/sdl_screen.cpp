#include "host/window/sdl_screen.h"

#include "host/compose.h"

#include <algorithm>

namespace host {
namespace {

constexpr int DefaultRefreshHz = 60;
constexpr int BorderWaitMs = 150; // a window manager answers within a few milliseconds
constexpr int BorderPollMs = 5;

} // namespace

bool SdlScreen::Open(int scale, bool fullscreen, std::string& error) {
  // Hidden until it has its renderer, its size and its place: the renderer may make the window
  // anew for its own needs, and nobody should see the one it throws away, nor a jump.
  window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shape_.w,
                             shape_.h,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, shape_.w / 2, shape_.h / 2);
  // Presenting waits for the display where the driver can; the caller paces frames as well.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_ || !MakeScreenTexture()) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    Close();
    return false;
  }
  Fit(scale, {});
  SDL_ShowWindow(window_);
  // The window manager's frame is known once the window is shown; with it the fit may differ.
  if (Borders borders = AwaitBorders(); borders.top + borders.left + borders.bottom + borders.right)
    Fit(scale, borders);
  if (fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  return true;
}

Borders SdlScreen::AwaitBorders() {
  // The window manager reports its frame only once the window is mapped; without a window
  // manager nothing ever comes, so the wait is short.
  Borders b;
  for (int waited = 0;; waited += BorderPollMs) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0)
      return {}; // the video driver cannot tell (Wayland): its frame is inside the window
    if (b.top + b.left + b.bottom + b.right > 0 || waited >= BorderWaitMs) return b;
    SDL_Delay(BorderPollMs);
  }
}

void SdlScreen::Fit(int asked, Borders borders) {
  int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  SDL_Rect area{0, 0, shape_.w, shape_.h};
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) SDL_GetDisplayBounds(display, &area);
  int scale = asked > 0 ? asked : WindowScale({area.w, area.h}, borders, shape_);
  Extent size{shape_.w * scale, shape_.h * scale};
  Rect place = PlaceWindow({area.x, area.y, area.w, area.h}, borders, size);
  SDL_SetWindowSize(window_, size.w, size.h);
  SDL_SetWindowPosition(window_, place.x, place.y);
}

bool SdlScreen::MakeScreenTexture() {
  screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                              ScreenWidth, ScreenHeight);
  if (!screen_) return false;
  SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
  return true;
}

void SdlScreen::Close() {
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (screen_) SDL_DestroyTexture(screen_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  scaled_ = screen_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  scaled_factor_ = 0;
}

void SdlScreen::Upload(const std::uint8_t* rgb) {
  last_rgb_ = rgb;
  if (screen_) SDL_UpdateTexture(screen_, nullptr, rgb, ScreenWidth * 3);
}

void SdlScreen::Restore() {
  if (!renderer_) return;
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (screen_) SDL_DestroyTexture(screen_);
  scaled_ = screen_ = nullptr;
  scaled_factor_ = 0;
  if (MakeScreenTexture() && last_rgb_) Upload(last_rgb_);
}

SDL_Texture* SdlScreen::ScaledTexture(int factor) {
  if (scaled_ && scaled_factor_ == factor) return scaled_;
  if (scaled_) SDL_DestroyTexture(scaled_);
  scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                              ScreenWidth * factor, ScreenHeight * factor);
  scaled_factor_ = scaled_ ? factor : 0;
  if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
  return scaled_;
}

void SdlScreen::Draw() {
  if (!renderer_ || !screen_) return;
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h); // in pixels, HiDPI included
  Rect fit = FitPicture({out_w, out_h}, shape_);
  SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Texture* scaled = nullptr;
  if (!IsWholeScale({fit.w, fit.h}) && SDL_RenderTargetSupported(renderer_))
    scaled = ScaledTexture(UpscaleFactor({fit.w, fit.h}));
  if (scaled && SDL_SetRenderTarget(renderer_, scaled) == 0) {
    SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, scaled, nullptr, &dst);
  } else {
    SDL_RenderCopy(renderer_, screen_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

bool SdlScreen::ToggleFullScreen() {
  if (!window_) return false;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) full = !full;
  return full;
}

int SdlScreen::RefreshRateHz() const {
  SDL_DisplayMode mode{};
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return DefaultRefreshHz;
}

} // namespace host
