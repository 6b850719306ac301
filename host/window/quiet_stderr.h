// Holds back what libraries write to standard error while SDL looks for a display. Without one
// the terminal takes over, and the noise of the video drivers it tried ("XDG_RUNTIME_DIR is
// invalid", an X server refusing) would only confuse the player; with a window it is let
// through, since it may matter then.
#pragma once

namespace host {

class QuietStderr {
public:
  QuietStderr();  // from here on, standard error goes to a scratch file
  ~QuietStderr(); // Release(false) unless released before
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  // Gives standard error back; with `pass` true, what was held back is written to it first.
  void Release(bool pass);

private:
  int saved_ = -1; // the real standard error
  int held_ = -1;  // the scratch file
};

} // namespace host
