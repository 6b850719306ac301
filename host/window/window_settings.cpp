/*
 * Turns environment variables into window settings and judges from plain strings whether SDL can
 * show a window. Parsing looks variables up through a function it is handed, std::getenv in the
 * normal run, and stops at the first value refused. The display checks keep no state: DisplayNamed
 * is asked before SDL_Init, IsVisibleVideoDriver after it, and NoVisibleDisplay words the refusal.
 */
#include "host/window/window_settings.h"

#include "host/settings.h"
#include "host/settings_file.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace host {
namespace {

bool Unset(const char* value) {
  return value == nullptr || *value == '\0';
}

// The setting's value, checked against the values it takes; empty when unset.
bool Value(const Environment& environment, std::string_view name, std::string& value,
           std::string& error) {
  const Setting& setting = SettingNamed(name);
  const char* v = environment(std::string(setting.variable).c_str());
  // A std::string cannot be built from a null pointer, so unset becomes "" here, the same as
  // empty.
  value = Unset(v) ? "" : v;
  std::string why;
  if (CheckSetting(setting, value, why)) return true;
  error = std::string(setting.variable) + " is \"" + value + "\"; it must be " + why;
  return false;
}

} // namespace

bool ParseWindowSettings(const Environment& environment, WindowSettings& settings,
                         std::string& error) {
  // Filled apart from the caller's struct, so an early return leaves that one whole.
  WindowSettings s;
  std::string aspect, keymap, scale, fullscreen;
  const char* old_square = environment(std::string(SettingNamed("aspect").variable).c_str());
  // The square shape's first name stays good for those who set it.
  if (Unset(old_square) || std::string_view(old_square) != "16:10") {
    // With 16:10 this check is skipped and `aspect` stays empty, which keeps the default Square
    // below.
    if (!Value(environment, "aspect", aspect, error)) return false;
  }
  if (!Value(environment, "keymap", keymap, error) || !Value(environment, "scale", scale, error) ||
      !Value(environment, "fullscreen", fullscreen, error) ||
      !Value(environment, "screenshots", s.screenshots, error))
    return false;
  if (aspect == "4:3") s.aspect = Aspect::FourThree;
  if (keymap == "strict") s.keymap = KeyMapKind::Strict;
  // An empty scale must not reach atoi's result by accident: the default 0 stands.
  if (!scale.empty()) s.scale = std::atoi(scale.c_str());
  s.fullscreen = SwitchOn(fullscreen);
  // Taken as it is, without CheckSetting.
  if (const char* file = environment(SettingsFileVariable); !Unset(file)) s.settings_file = file;
  settings = s;
  return true;
}

bool ReadWindowSettings(WindowSettings& settings, std::string& error) {
  return ParseWindowSettings([](const char* variable) { return std::getenv(variable); }, settings,
                             error);
}

bool IsVisibleVideoDriver(const char* driver, const char* requested) {
  if (driver == nullptr) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  // "dummy" counts when `requested` is "dummy", not when it is "x11" or null.
  return requested != nullptr && name == requested;
}

bool DisplayNamed(const char* display, const char* wayland_display, const char* requested) {
  return !Unset(display) || !Unset(wayland_display) || !Unset(requested);
}

std::string NoVisibleDisplay(const char* display, const char* wayland_display, const char* driver) {
  std::string named;
  if (!Unset(display)) named = "the display \"" + std::string(display) + "\" (DISPLAY)";
  // With both set, the two names are joined by " and ".
  if (!Unset(wayland_display))
    named += (named.empty() ? "" : " and ") + std::string("the Wayland display \"") +
             wayland_display + "\" (WAYLAND_DISPLAY)";
  std::string fallback = std::string("SDL fell back to its \"") + (driver ? driver : "?") +
                         "\" video driver, which shows nothing";
  // Neither variable was set, so only the fallback can be told.
  if (named.empty()) return "no display can be opened (" + fallback + ")";
  return "no display can be opened: " + named + " cannot be opened (" + fallback + ")";
}

} // namespace host
