// The window's settings, read from the environment by the names of host/settings.h:
//   PC98_ASPECT          square (unset: square pixels, as the PC-98 monitor shows 640 x 400;
//                        16:10 is taken for it too) or 4:3 (the 400 lines stretched to 480)
//   PC98_KEYMAP          keypad (unset): the main-row digits act as the keypad, for keyboards
//                        without one; strict: every key sends its own PC-98 code
//   PC98_SCALE           the first size in whole multiples; unset: the largest that fits
//   PC98_FULLSCREEN      yes: the window starts full screen
//   PC98_SCREENSHOT_DIR  where F12 writes; unset: the pictures folder, else the current one
//   PC98_SETTINGS_FILE   set by the launcher: where a change of full screen is remembered
#pragma once

#include <functional>
#include <string>

namespace host {

enum class Aspect { Square, FourThree };
enum class KeyMapKind { DigitsAsKeypad, Strict };

struct WindowSettings {
  Aspect aspect = Aspect::Square;
  KeyMapKind keymap = KeyMapKind::DigitsAsKeypad;
  int scale = 0; // 0: the largest that fits
  bool fullscreen = false;
  std::string screenshots;   // empty: the pictures folder, else the current folder
  std::string settings_file; // empty: full screen is not remembered
};

// A variable's value, nullptr when it is unset.
using Environment = std::function<const char*(const char* variable)>;

// Unset or empty values take the default. False with a message naming the variable and the
// values it takes when a value is not one of them; `settings` is then left as it was.
bool ParseWindowSettings(const Environment& environment, WindowSettings& settings,
                         std::string& error);
bool ReadWindowSettings(WindowSettings& settings, std::string& error);

// Whether SDL's video driver shows a window a person can see. Its "offscreen" and "dummy"
// drivers show nothing; they count only when `requested` (SDL_VIDEODRIVER) names them.
bool IsVisibleVideoDriver(const char* driver, const char* requested);

// Whether the environment names a display to open (DISPLAY, WAYLAND_DISPLAY) or a video driver
// by name (SDL_VIDEODRIVER); without one, SDL is not even asked.
bool DisplayNamed(const char* display, const char* wayland_display, const char* requested);

// Why no window opens when the displays named could not be opened and SDL fell back to
// `driver`, one that shows nothing: says which display it was.
std::string NoVisibleDisplay(const char* display, const char* wayland_display, const char* driver);

} // namespace host
