/*
 * Reads a file chunk by chunk into a local string, checks each chunk against the caller's limit
 * before keeping it, and hands the string over only after reaching the end.
 */
#include "files/read_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

std::string SizeText(std::size_t bytes) {
  // Only exact multiples take the larger unit, so nothing is rounded: 1536 gives "1536 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool ReadWholeFile(const std::string& path, const ReadLimit& limit, std::string& data,
                   std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return why = std::strerror(errno), false;
  struct stat st;
  // A directory can be opened read-only, so open alone does not refuse it.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return why = std::strerror(EISDIR), false;
  }
  std::string text;
  char chunk[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    // The text held never exceeds the limit, so this unsigned subtraction cannot wrap; with limit
    // 100 and 60 held, 40 more bytes pass and 41 fail.
    if (static_cast<std::size_t>(n) > limit.bytes - text.size()) {
      why = std::string("too large for ") + limit.what + ": more than " + SizeText(limit.bytes);
      ok = false;
      break;
    }
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (ok) data = std::move(text);
  return ok;
}

} // namespace files
