/* Preloaded into a writer by the tests: the first write into a regular file of the directory
 * named by PALISANDER_PAUSE_DIR stores half its bytes, creates PALISANDER_PAUSE_MARK and waits
 * to be killed, so a test can end a program in the middle of a write, wherever it writes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

static int Watched(int fd) {
  const char* dir = getenv("PALISANDER_PAUSE_DIR");
  struct stat st;
  if (!dir || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 0) return 0;
  path[n] = 0;
  char* slash = strrchr(path, '/');
  if (!slash) return 0;
  *slash = 0;
  return strcmp(path, dir) == 0;
}

static void Hold(void) {
  const char* mark = getenv("PALISANDER_PAUSE_MARK");
  if (mark) close(open(mark, O_WRONLY | O_CREAT, 0644));
  for (;;) pause();
}

ssize_t write(int fd, const void* bytes, size_t count) {
  static ssize_t (*next)(int, const void*, size_t);
  if (!next) next = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (count < 2 || !Watched(fd)) return next(fd, bytes, count);
  if (next(fd, bytes, count / 2) > 0) Hold();
  return -1;
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static ssize_t (*next)(int, const struct iovec*, int);
  if (!next) next = (ssize_t(*)(int, const struct iovec*, int))dlsym(RTLD_NEXT, "writev");
  if (count < 1 || iov[0].iov_len < 2 || !Watched(fd)) return next(fd, iov, count);
  struct iovec half = {iov[0].iov_base, iov[0].iov_len / 2};
  if (next(fd, &half, 1) > 0) Hold();
  return -1;
}
