// A virtual X server of the test's own (Xvfb), on a display number it picks itself, so tests
// can run side by side.
#pragma once

#include "child_process.h"

#include <string>

namespace testing_window {

class VirtualDisplay {
public:
  // Starts Xvfb with one screen of 24-bit colour, "1280x1024" unless told, and waits until it
  // takes clients.
  bool Start(std::string& error, const std::string& size = "1280x1024");
  // Starts openbox on it and waits until it manages windows, so they get a title bar and frame
  // as on a desktop; what it says goes to `log`, and into `error` when it does not start.
  bool StartWindowManager(const std::string& log, std::string& error);
  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }
  // Runs an X tool (xdotool, xwd...) on this display; its standard output.
  std::string Run(const std::string& command, int& status) const;

private:
  bool StartServer(std::string& error, const std::string& size);

  ChildProcess server_;
  ChildProcess manager_; // ended before the server, as members go in reverse
  std::string name_;
};

} // namespace testing_window
