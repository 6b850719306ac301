#include "files/replace_file.h"

#include "files/pending_temps.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// The directory part of a path with its slash ("" for a bare name), and the name after it.
std::string DirPrefix(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string DirName(const std::string& path) {
  std::string dir = DirPrefix(path);
  if (dir.empty()) return ".";
  if (dir.size() > 1) dir.pop_back();
  return dir;
}

// The file the bytes belong in: symbolic links followed to their end, also when that end does
// not exist yet.
bool FollowLinks(const std::string& path, std::string& out, std::string& why) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return why = Reason(errno), false;
      out = p;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      out = p;
      return true;
    }
    char link[PATH_MAX];
    ssize_t n = ::readlink(p.c_str(), link, sizeof link - 1);
    if (n < 0) return why = Reason(errno), false;
    std::string to(link, static_cast<std::size_t>(n));
    p = to.starts_with('/') ? to : DirPrefix(p) + to;
  }
  why = Reason(ELOOP);
  return false;
}

std::string RandomTag() {
  unsigned char bytes[8];
  if (::getentropy(bytes, sizeof bytes) != 0) {
    // No source of randomness: the clock and the process still make a name nobody guesses in
    // time, and O_EXCL refuses a planted one anyway.
    static unsigned serial = 0;
    unsigned long long mix = static_cast<unsigned long long>(std::time(nullptr)) * 2654435761u ^
                             static_cast<unsigned long long>(::getpid()) << 32 ^ ++serial;
    std::memcpy(bytes, &mix, sizeof bytes);
  }
  static const char hex[] = "0123456789abcdef";
  std::string tag;
  for (unsigned char b : bytes) {
    tag += hex[b >> 4];
    tag += hex[b & 15];
  }
  return tag;
}

// A new file beside `target` that no other process can have made or planted.
int CreateTemp(const std::string& target, mode_t mode, std::string& temp, std::string& why) {
  // A long name keeps its start; the whole must still fit in a directory entry.
  std::string base = BaseName(target).substr(0, NAME_MAX - 22);
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = DirPrefix(target) + "." + base + "." + RandomTag() + ".tmp";
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno == EEXIST) continue;
    int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS)
      why = "cannot create a file in the directory " + DirName(target) + ": " + Reason(error);
    else
      why = Reason(error);
    temp.clear();
    return -1;
  }
  why = Reason(EEXIST);
  temp.clear();
  return -1;
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t count, off_t at, bool positioned) {
  while (count > 0) {
    ssize_t n = positioned ? ::pwrite(fd, bytes, count, at) : ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return errno = ENOSPC, false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

// The finished temporary file's bytes into the target itself, its links and owner kept. The
// room is claimed first, so a full disk fails before a byte of the old content is touched.
bool CopyInto(int from, const std::string& target, std::string& why) {
  off_t size = ::lseek(from, 0, SEEK_END);
  if (size < 0) return why = Reason(errno), false;
  int to = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (to < 0) return why = Reason(errno), false;
  bool ok = true;
  // Only the room is claimed, the file's size and bytes stay; a file system that cannot do it
  // is written without.
#ifdef __linux__
  if (size > 0 && ::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS && errno != EINVAL)
    ok = false, why = Reason(errno);
#endif
  unsigned char chunk[65536];
  for (off_t at = 0; ok && at < size;) {
    ssize_t n = ::pread(from, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? Reason(errno) : "the temporary file ended early";
      ok = false;
    } else if (!WriteAll(to, chunk, static_cast<std::size_t>(n), at, true)) {
      why = Reason(errno);
      ok = false;
    } else {
      at += n;
    }
  }
  if (ok && ::ftruncate(to, size) != 0) ok = false, why = Reason(errno);
  if (ok && ::fsync(to) != 0) ok = false, why = Reason(errno);
  if (::close(to) != 0 && ok) ok = false, why = Reason(errno);
  return ok;
}

} // namespace

void Replacement::Reset() {
  fd_ = -1;
  way_ = Way::Rename;
  target_.clear();
  temp_.clear();
  temp_slot_ = -1;
}

void Replacement::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
  ForgetTemp(temp_slot_);
  Reset();
}

bool Replacement::Begin(const std::string& path, std::string& why) {
  Abandon();
  std::string target;
  if (!FollowLinks(path, target, why)) return false;
  struct stat st;
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return why = Reason(errno), false;
  if (exists && S_ISDIR(st.st_mode)) return why = Reason(EISDIR), false;
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a FIFO cannot be replaced: the bytes go to it as they come.
    int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return why = Reason(errno), false;
    fd_ = fd;
    way_ = Way::Direct;
    target_ = target;
    return true;
  }
  if (exists && ::access(target.c_str(), W_OK) != 0) return why = Reason(errno), false;

  std::string temp;
  int fd = CreateTemp(target, exists ? 0600 : 0666, temp, why);
  if (fd < 0) return false;
  fd_ = fd;
  temp_ = temp;
  target_ = target;
  temp_slot_ = RememberTemp(temp.c_str());
  way_ = Way::Rename;
  if (exists) {
    struct stat now;
    if (::fstat(fd, &now) == 0 && (now.st_uid != st.st_uid || now.st_gid != st.st_gid)) {
      // Only root may give a file away; anyone may keep its group if they are in it.
      if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
      if (::fstat(fd, &now) != 0 || now.st_uid != st.st_uid || now.st_gid != st.st_gid)
        way_ = Way::CopyInto;
    }
    // After the owner: changing it clears the set-user and set-group bits.
    (void)::fchmod(fd, st.st_mode & 07777);
    if (st.st_nlink > 1) way_ = Way::CopyInto;
  }
  return true;
}

bool Replacement::Write(const void* bytes, std::size_t count, std::string& why) {
  if (fd_ < 0) return why = Reason(EBADF), false;
  if (!WriteAll(fd_, static_cast<const unsigned char*>(bytes), count, 0, false))
    return why = Reason(errno), false;
  return true;
}

bool Replacement::Commit(std::string& why) {
  if (fd_ < 0) return why = Reason(EBADF), false;
  if (way_ == Way::Direct) {
    int fd = fd_;
    fd_ = -1;
    bool ok = ::close(fd) == 0;
    if (!ok) why = Reason(errno);
    Abandon();
    return ok;
  }
  if (::fsync(fd_) != 0) {
    why = Reason(errno);
    Abandon();
    return false;
  }
  if (way_ == Way::CopyInto) {
    bool ok = CopyInto(fd_, target_, why);
    Abandon(); // the temporary file has served
    return ok;
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
    why = Reason(errno);
    Abandon();
    return false;
  }
  // The new name on the disk too, as far as the directory lets itself be synced.
  int dir = ::open(DirName(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  temp_.clear();
  Abandon();
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& why, bool* created) {
  Replacement out;
  bool began = out.Begin(path, why);
  if (created) *created = began;
  return began && out.Write(bytes.data(), bytes.size(), why) && out.Commit(why);
}

} // namespace files
