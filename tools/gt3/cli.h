// The command line of the picture tool, callable in-process so that tests run the very code
// the program runs.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace gt3 {

// args excludes the program name. Help goes to out, messages to err; returns the exit
// status, 0 or 1.
int RunPictureTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace gt3
