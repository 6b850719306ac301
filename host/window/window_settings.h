// The window's settings, read from the environment:
//   PC98_ASPECT  16:10 (unset: square pixels, as the PC-98 monitor shows 640 x 400) or 4:3 (the
//                400 lines stretched to the height of 480)
//   PC98_KEYMAP  unset: the main-row digits act as the keypad, for keyboards without one;
//                strict: every key sends its own PC-98 code, as on the machine
#pragma once

#include <string>

namespace host {

inline constexpr const char* AspectVariable = "PC98_ASPECT";
inline constexpr const char* KeyMapVariable = "PC98_KEYMAP";

enum class Aspect { Square, FourThree };
enum class KeyMapKind { DigitsAsKeypad, Strict };

struct WindowSettings {
  Aspect aspect = Aspect::Square;
  KeyMapKind keymap = KeyMapKind::DigitsAsKeypad;
};

// nullptr or empty values take the default. False with a message naming the setting and the
// values it takes when a value is unknown.
bool ParseWindowSettings(const char* aspect, const char* keymap, WindowSettings& settings,
                         std::string& error);
bool ReadWindowSettings(WindowSettings& settings, std::string& error);

// Whether SDL's video driver shows a window a person can see. Its "offscreen" and "dummy"
// drivers show nothing; they count only when `requested` (SDL_VIDEODRIVER) names them.
bool IsVisibleVideoDriver(const char* driver, const char* requested);

// Whether the environment names a display to open (DISPLAY, WAYLAND_DISPLAY) or a video driver
// by name (SDL_VIDEODRIVER); without one, SDL is not even asked.
bool DisplayNamed(const char* display, const char* wayland_display, const char* requested);

} // namespace host
