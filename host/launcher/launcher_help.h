// The launcher's --help, made from the settings table.
#pragma once

#include <string>

namespace host::launcher {

std::string LauncherHelp(const std::string& settings_file);

} // namespace host::launcher
