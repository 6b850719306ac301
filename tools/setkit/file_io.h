// Whole-file reads and writes for the commands.
#pragma once

#include <string>

namespace setkit {

// False with a reason ("No such file or directory") when the file cannot be read.
bool ReadWholeFile(const std::string& path, std::string& data, std::string& error);

// Writes a temporary file beside `path` and renames it into place, so that `path` is either
// untouched or complete. A path that is no regular file (a device, a pipe) is written to
// directly, and a symbolic link keeps pointing at the file it names.
bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error);

} // namespace setkit
