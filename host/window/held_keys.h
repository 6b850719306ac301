// Which keys are down, so that the machine gets one make code when a key goes down and one
// break code when it comes up, whatever the host sends: its autorepeat gives nothing, a release
// nobody saw go down gives nothing, and two host keys on one PC-98 code (both Shifts, Return
// and keypad Enter, a digit and its keypad key) give one make and one break between them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace host {

class HeldKeys {
public:
  static constexpr int HostKeys = 512; // host key numbers (scancodes) below this

  // True when the PC-98 code's make code is to be sent.
  bool Press(int host_key, std::uint8_t code);
  // True with `code` set when a break code is to be sent.
  bool Release(int host_key, std::uint8_t& code);
  // Lets go of every key (the window lost the keyboard); the codes whose break is due.
  std::vector<std::uint8_t> ReleaseAll();

private:
  static constexpr std::int16_t Up = -1;
  std::array<std::int16_t, HostKeys> code_of_{MakeUp()}; // the code a held host key made
  std::array<std::uint8_t, 128> holders_{};              // host keys holding each code

  static std::array<std::int16_t, HostKeys> MakeUp() {
    std::array<std::int16_t, HostKeys> a;
    a.fill(Up);
    return a;
  }
};

} // namespace host
