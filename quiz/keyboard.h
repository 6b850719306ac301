// Keyboard code capture: while hooked, every raw code the keyboard sends lands in Key and
// nowhere else. The game's waits poll Key; the game stores 1 in it to consume a key.
#pragma once

#include <cstdint>

// The last raw code received: make code, or make code | 0x80 on release. Volatile because the
// handler writes it between any two reads of a wait loop.
extern volatile std::uint8_t Key;
extern bool Hooked;

// PC-98 make codes the game tests.
inline constexpr std::uint8_t KeyEsc = 0x00;
inline constexpr std::uint8_t KeyNone = 0x01; // main keyboard 1: no wait tests it
inline constexpr std::uint8_t KeyReturn = 0x1C;
inline constexpr std::uint8_t KeyShift = 0x70;
inline constexpr std::uint8_t KeyPad1 = 0x4A;
inline constexpr std::uint8_t KeyPad2 = 0x4B;
inline constexpr std::uint8_t KeyPad3 = 0x4C;
inline constexpr std::uint8_t KeyPad4 = 0x46;
inline constexpr std::uint8_t KeyPad5 = 0x47;

void KeyHandler(); // vector 09h while hooked; never called by the game
void HookKeyboard();
void UnhookKeyboard(); // does nothing unless hooked
