// A virtual X server of the test's own (Xvfb), on a display number it picks itself, so tests
// can run side by side.
#pragma once

#include "child_process.h"

#include <string>

namespace testing_window {

class VirtualDisplay {
public:
  // Starts Xvfb with one 1280 x 1024 screen of 24-bit colour and waits until it takes clients.
  bool Start(std::string& error);
  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }
  // Runs an X tool (xdotool, xwd...) on this display; its standard output.
  std::string Run(const std::string& command, int& status) const;

private:
  ChildProcess server_;
  std::string name_;
};

} // namespace testing_window
