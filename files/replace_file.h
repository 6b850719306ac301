// The one way every program writes a file that may already exist, so that a failed write never
// costs the old one and nothing but its content changes:
// - A regular file (or a new one) is written to a temporary file beside it, with a name nobody
//   can plant (random, created exclusively), given the old file's mode and, where allowed, its
//   owner, and renamed over it only after a clean close and fsync. A file with other hard links,
//   or whose owner could not be kept, gets the finished bytes copied into it instead, so its
//   links and owner stay.
// - A symbolic link, live or dangling, is followed: the file it names is written, the link stays.
// - A device or a FIFO is written directly; nothing is renamed over it.
// - On any failure only the temporary file is removed, never the target; a signal that ends the
//   process removes it too (files/pending_temps.h).
// - A file the user may not write is refused, although its directory would allow the rename.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

// A file being written in place of another. Not copyable; abandoned when destroyed uncommitted.
class Replacement {
public:
  Replacement() = default;
  ~Replacement() { Abandon(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Opens what the writes go to. False with the reason in `why` ("Permission denied", or one
  // that names the directory when the temporary file cannot be made there).
  bool Begin(const std::string& path, std::string& why);
  bool Write(const void* bytes, std::size_t count, std::string& why);
  // Puts the written bytes in place of the old file. False with the reason; the old file is
  // then as it was.
  bool Commit(std::string& why);
  // Gives the write up: the temporary file goes, the target stays as it was.
  void Abandon();

  bool Active() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

private:
  enum class Way { Rename, CopyInto, Direct };
  void Reset();

  int fd_ = -1;
  Way way_ = Way::Rename;
  std::string target_; // the file that takes the bytes, links followed
  std::string temp_;   // empty when writing directly
  int temp_slot_ = -1;
};

// The whole of `bytes` in place of `path`, as above. `created`, when given, tells a failure to
// create the file (false) from one to write it.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& why,
                 bool* created = nullptr);

} // namespace files
