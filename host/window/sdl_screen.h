// The window itself: an SDL window titled "Palisander" with a renderer, the 640 x 400 screen as
// a texture, and the scaling of that texture into the window (see layout.h). Only the main
// thread uses it.
#pragma once

#include "host/window/layout.h"
#include "host/window/window_settings.h"

#include <SDL.h>
#include <cstdint>
#include <string>

namespace host {

inline constexpr const char* WindowTitle = "Palisander";

class SdlScreen {
public:
  explicit SdlScreen(Aspect aspect) : shape_(PictureShape(aspect)) {}
  ~SdlScreen() { Close(); }
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Opens the window at `scale`, or with 0 at the largest whole scale at which it fits, frame
  // and all, the usable area of the display it opens on, and places it wholly there; then full
  // screen when asked. False with the reason.
  bool Open(int scale, bool fullscreen, std::string& error);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // The screen to show: ScreenBytes of RGB.
  void Upload(const std::uint8_t* rgb);
  // Draws the last uploaded screen into the window and shows it.
  void Draw();
  // After the renderer lost its textures: makes them again from the last screen.
  void Restore();

  // Full screen on or off; the state it is in afterwards.
  bool ToggleFullScreen();
  // The display's refresh rate, for pacing the frames; 60 when the display does not say.
  int RefreshRateHz() const;

private:
  Borders AwaitBorders();
  void Fit(int scale, Borders borders);
  bool MakeScreenTexture();
  SDL_Texture* ScaledTexture(int factor);

  Extent shape_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;
  SDL_Texture* scaled_ = nullptr; // the screen enlarged dot for dot, before the smooth step
  int scaled_factor_ = 0;
  const std::uint8_t* last_rgb_ = nullptr;
};

} // namespace host
