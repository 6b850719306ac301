// Whole-file reads with a bound. Whatever a path names (a device such as /dev/zero, a FIFO
// that never ends, a file of gigabytes), the read stops after `limit` bytes and says the file
// is too large, instead of taking all the memory there is.
#pragma once

#include <cstddef>
#include <string>

namespace files {

struct ReadLimit {
  std::size_t bytes;
  const char* what; // what the file should be, for the message: "a question file"
};

// `data` is left as it was on failure. False with the reason in `why`: the system's ("No such file
// or directory", "Is a directory"), or "too large for WHAT: more than N KiB".
bool ReadWholeFile(const std::string& path, const ReadLimit& limit, std::string& data,
                   std::string& why);

// "1 MiB", "256 KiB", "100 bytes": a size as the messages give it.
std::string SizeText(std::size_t bytes);

} // namespace files
