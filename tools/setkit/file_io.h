// Whole-file reads and writes for the commands.
#pragma once

#include <string>

namespace setkit {

// False with a reason ("No such file or directory", "Is a directory", "too large for a question
// set: more than 1 MiB") when the file cannot be read whole.
bool ReadWholeFile(const std::string& path, std::string& data, std::string& error);

// Puts `data` in place of `path` as every program of the project replaces a file
// (files/replace_file.h): `path` is either untouched or complete.
bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error);

} // namespace setkit
