// The launcher's command line: `palisander [OPTION]... [DIR]`, the options made from the
// settings table (host/settings.h) and --help, --version.
#pragma once

#include "host/settings.h"

#include <string>
#include <utility>
#include <vector>

namespace host::launcher {

struct LauncherOptions {
  bool help = false;
  bool version = false;
  std::string dir; // the game's folder; empty: the demo
  // Each setting given, in order; a later one wins.
  std::vector<std::pair<const Setting*, std::string>> settings;
};

// False with the message for the user (without the program's name) on the first argument
// that is not understood or a value a setting does not take.
bool ParseLauncherOptions(const std::vector<std::string>& args, LauncherOptions& options,
                          std::string& error);

} // namespace host::launcher
