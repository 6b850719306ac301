// The terminal taken over for the length of a run: raw input, then (once there is something
// to show) the alternate screen, no cursor, no autowrap, and the keyboard protocol when the
// terminal has it; standard error held back meanwhile (when it is the terminal too) so that
// messages neither spoil the picture nor vanish with the alternate screen. Everything is put back
// on every way out: Close (and the destructor) on a normal end or an error. The handlers of
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT and SIGWINCH only note the signal and wake
// the front-end, whose own thread does the rest in Service: it gives the terminal back and
// stops the process on SIGTSTP, takes the terminal over again on SIGCONT, and reports an ending
// signal, which Close lets take its course once the terminal is as it was. Only a crash signal
// restores the terminal from its handler, with async-signal-safe calls, as nothing else can.
//
// The handlers can reach nothing but static state, so there is one session at a time.
#pragma once

#include "host/terminal/terminal_images.h"

#include <csignal>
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

  // Stops the process as the terminal's suspend key would, at the next Service.
  void Suspend();

  // On the front-end's thread, at every turn of its loop: does what the signals since the last
  // turn ask (a stop, a continue), and returns the ending signal that came, 0 when none did.
  int Service();

  // Blocks the signals the session handles on the calling thread (old: the mask before), so
  // that threads started meanwhile leave them to the front-end's thread.
  static void BlockSignals(sigset_t& old);

private:
  int in_fd_, out_fd_;
  bool open_ = false;
};

} // namespace host::terminal
