#include "host/window/window_settings.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace host {
namespace {

bool Unset(const char* value) {
  return value == nullptr || *value == '\0';
}

std::string Unknown(const char* variable, const char* value, const char* choices) {
  return std::string(variable) + " is \"" + value + "\"; it must be " + choices;
}

} // namespace

bool ParseWindowSettings(const char* aspect, const char* keymap, WindowSettings& settings,
                         std::string& error) {
  WindowSettings s;
  if (!Unset(aspect)) {
    std::string_view v = aspect;
    if (v == "4:3") {
      s.aspect = Aspect::FourThree;
    } else if (v != "16:10") {
      error = Unknown(AspectVariable, aspect, "4:3 or 16:10 (the default)");
      return false;
    }
  }
  if (!Unset(keymap)) {
    if (std::string_view(keymap) != "strict") {
      error = Unknown(KeyMapVariable, keymap, "strict, or unset for the default");
      return false;
    }
    s.keymap = KeyMapKind::Strict;
  }
  settings = s;
  return true;
}

bool ReadWindowSettings(WindowSettings& settings, std::string& error) {
  return ParseWindowSettings(std::getenv(AspectVariable), std::getenv(KeyMapVariable), settings,
                             error);
}

bool IsVisibleVideoDriver(const char* driver, const char* requested) {
  if (driver == nullptr) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  return requested != nullptr && name == requested;
}

bool DisplayNamed(const char* display, const char* wayland_display, const char* requested) {
  return !Unset(display) || !Unset(wayland_display) || !Unset(requested);
}

} // namespace host
