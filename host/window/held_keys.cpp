/*
 * Counts how many held host keys share each PC-98 code, so that only the first press and the last
 * release are reported.
 */
#include "host/window/held_keys.h"

namespace host {

bool HeldKeys::Press(int host_key, std::uint8_t code) {
  if (host_key < 0 || host_key >= HostKeys || code >= holders_.size()) return false;
  if (code_of_[host_key] != Up) return false; // autorepeat
  code_of_[host_key] = code;
  return holders_[code]++ == 0;
}

// Sets `code` even when it returns false because another host key still holds that code.
bool HeldKeys::Release(int host_key, std::uint8_t& code) {
  if (host_key < 0 || host_key >= HostKeys || code_of_[host_key] == Up) return false;
  code = static_cast<std::uint8_t>(code_of_[host_key]);
  code_of_[host_key] = Up;
  return --holders_[code] == 0;
}

std::vector<std::uint8_t> HeldKeys::ReleaseAll() {
  std::vector<std::uint8_t> released;
  for (int key = 0; key < HostKeys; ++key) {
    std::uint8_t code;
    if (Release(key, code)) released.push_back(code);
  }
  return released;
}

} // namespace host
