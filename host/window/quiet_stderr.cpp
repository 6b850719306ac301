/*
 * Points the standard error descriptor at a scratch file, then puts the saved one back and can
 * replay what was caught.
 */
#include "host/window/quiet_stderr.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace host {

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  // An unnamed file rather than a pipe: a chatty driver can never fill it and block.
  FILE* scratch = std::tmpfile();
  if (!scratch) return;
  // This duplicate keeps the unnamed file alive after fclose closes the stream's own descriptor.
  held_ = fcntl(fileno(scratch), F_DUPFD_CLOEXEC, 0);
  std::fclose(scratch);
  saved_ = held_ < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ < 0 || dup2(held_, STDERR_FILENO) < 0) Release(false);
}

QuietStderr::~QuietStderr() {
  Release(false);
}

void QuietStderr::Release(bool pass) {
  std::fflush(stderr);
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  if (held_ < 0) return;
  // The duplicated descriptors share one file offset, left at the end by the writes, so reading
  // must start with a rewind.
  if (pass && lseek(held_, 0, SEEK_SET) == 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(held_, buffer, sizeof buffer)) > 0) {
      if (write(STDERR_FILENO, buffer, static_cast<std::size_t>(n)) != n) break;
    }
  }
  close(held_);
  held_ = -1;
}

} // namespace host
