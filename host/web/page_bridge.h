// What the program's side of the page calls on the page's script (host/web/page/palisander.js,
// which hands its `page` object to the module). Every call goes from the program to the page;
// the page never calls into the program, so nothing runs in it while it waits.
#pragma once

#include <cstdint>

namespace host::page {

// Hands the key table to the page: KeyboardEvent.code name -> PC-98 make code.
void AddKey(const char* code, std::uint8_t make);

// Shows a 640 x 400 frame of RGBA bytes on the page's canvas, composed in the given phase of
// the blink clock (which the page tells its tests: a cursor blinks in the picture).
void Present(const std::uint8_t* rgba, bool blink_shown, bool cursor_shown);

// Gives the page the thread until a key came in or max_ms passed (-1: until a key); `idle` says
// that the program waits for a key with nothing else to do.
void Wait(double max_ms, bool idle);

// The next key code the page has queued (make or break), or -1 when there is none.
int TakeKey();

// The program has ended with `status`; `messages` is what the host has to say about it.
void Ended(int status, const char* messages);

} // namespace host::page
