// The terminal taken over for the length of a run: raw input, then (once there is something
// to show) the alternate screen, no cursor, no autowrap, and the keyboard protocol when the
// terminal has it; standard error held back meanwhile (when it is the terminal too) so that
// messages neither spoil the picture nor vanish with the alternate screen. Everything is put back
// on every way out: Close (and the destructor) on a normal end or an error; on SIGTERM, SIGHUP,
// SIGINT, SIGQUIT and the crash signals a handler writes the same restoring bytes and the saved
// modes with async-signal-safe calls and then lets the signal take its course; SIGTSTP puts the
// terminal back while the process is stopped and SIGCONT takes it over again.
//
// The handlers can reach nothing but static state, so there is one session at a time.
#pragma once

#include "host/terminal/terminal_images.h"

#include <string>

namespace host::terminal {

class TtySession {
public:
  TtySession(int in_fd, int out_fd);
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

  // Takes the terminal's input over (raw, no echo, no signal keys) and installs the handlers.
  bool Open(std::string& error);
  // Puts the session's screen up: the alternate screen without cursor or autowrap, standard
  // error held back; and asks the terminal for its keyboard protocol (the answer comes as
  // input). Until then nothing is drawn, so a program that ends before it shows anything
  // leaves no flash of an empty screen.
  void Show();
  bool Shown() const;
  void Close();

  bool Size(int& columns, int& rows) const;
  // Sends all of `bytes`; gives up quietly when the terminal has gone away.
  void Write(const std::string& bytes);

  // The images the session shows (host/terminal/terminal_images.h), which Close and the
  // handlers take off the screen again.
  void SetGraphics(GraphicsMode mode);

  // Turns the keyboard protocol on with `flags`; Close and the handlers turn it off again.
  void PushKeyboardProtocol(int flags);
  bool KeyboardProtocol() const;

  // Readable when Wake was called or a signal that concerns the front-end came; DrainWake
  // empties it.
  int WakeFd() const;
  void DrainWake();
  // For Machine::SetHostWake: callable on any thread, with any lock held (one write to a pipe).
  static void Wake(void* session);

  // Flags set by the handlers, each reported once.
  bool TakeResized();
  bool TakeResumed(); // the process went on after a stop: the screen must be drawn again

  // Stops the process as the terminal's suspend key would; returns once it goes on.
  void Suspend();

private:
  int in_fd_, out_fd_;
  bool open_ = false;
};

} // namespace host::terminal
