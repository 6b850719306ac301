// Small programs of the host's tests: they run on the machine as any program does, and show
// what they saw on their screen, so a test reads it back through the dumps.
#pragma once

#include <atomic>

namespace test_guest {

// Screen 1 ("Screen 1" over a blue graphics fill, with kana, kanji and a frame), then a key
// wait. On a key: screen 2 with the key's character and "delay start @T", a Delay of 1000 ms
// during which its own keyboard handler records every byte with its time, then "delay end
// @T" and "keys: CODE@T ...". Then a key wait again; ESC ends it with status 7, any other key
// with status 0.
void Screens();

// Never waits for a key: a Delay of 10 ms over and over.
void Busy();

// Makes stand-in calls for ever without letting time pass.
void Spin();

// Prints a message and ends with status 1 after failing to open a file that is not there.
void MissingFile();

// How many times any of these has started, for tests that must prove nothing ran.
extern std::atomic<int> Starts;

} // namespace test_guest
