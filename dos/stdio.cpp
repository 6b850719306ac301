// Streams over the host's files with the MS-DOS run time's modes. A fixed pool, as DOS has:
// FILES=20 less the five handles every program starts with.
//
// A file opened for writing replaces the old one only when the stream is closed and every byte
// reached the disk, so a full disk or an I/O error never leaves a half-written file where a
// good one was (files/replace_file.h).
#include "dos/stdio.h"

#include "dos/file_names.h"
#include "files/replace_file.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dos {

inline constexpr int StreamCount = 15;
inline constexpr int BufferSize = 4096;

struct FILE {
  int fd = -1;
  bool writing = false;
  bool text = false;
  bool at_end = false; // a text-mode stream met its 0x1A, or the file ended
  bool error = false;
  int pushed = Eof; // one byte given back by the formatted read
  unsigned char buffer[BufferSize];
  int head = 0, length = 0; // read: next byte and bytes held; write: bytes held
  files::Replacement out;   // writing: what the bytes go to until the stream is closed
};

namespace {

class StreamPool {
public:
  FILE* Take() {
    for (FILE& f : streams_)
      if (f.fd < 0) return &f;
    return nullptr;
  }
  bool Owns(const FILE* f) const {
    for (const FILE& s : streams_)
      if (&s == f) return s.fd >= 0;
    return false;
  }
  template <typename Fn> int ForEachOpen(Fn fn) {
    int count = 0;
    for (FILE& f : streams_)
      if (f.fd >= 0) {
        fn(&f);
        ++count;
      }
    return count;
  }
  OpenFailure last_failure;

private:
  FILE streams_[StreamCount];
};

StreamPool& Pool() {
  static StreamPool pool;
  return pool;
}

void Copy(char* to, size_t size, const char* from) {
  std::snprintf(to, size, "%s", from ? from : "");
}

FILE* Fail(const char* name, const char* reason) {
  OpenFailure& failure = Pool().last_failure;
  failure.failed = true;
  Copy(failure.name, sizeof failure.name, name);
  Copy(failure.reason, sizeof failure.reason, reason);
  return nullptr;
}

void Reset(FILE* f) {
  f->fd = -1;
  f->writing = f->text = f->at_end = f->error = false;
  f->pushed = Eof;
  f->head = f->length = 0;
  f->out.Abandon();
}

bool Flush(FILE* f) {
  std::string why;
  if (f->length > 0 && !f->error &&
      !f->out.Write(f->buffer, static_cast<std::size_t>(f->length), why))
    f->error = true;
  f->length = 0;
  return !f->error;
}

// The next byte of the file itself, before any text-mode filtering.
int RawByte(FILE* f) {
  if (f->head == f->length) {
    if (f->at_end || f->error) return Eof;
    ssize_t n;
    do n = ::read(f->fd, f->buffer, BufferSize);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
      if (n < 0) f->error = true;
      f->at_end = n == 0;
      return Eof;
    }
    f->head = 0;
    f->length = static_cast<int>(n);
  }
  return f->buffer[f->head++];
}

// DOS has files and directories only: a directory, a device or a FIFO is no file to read (a
// device would never end, a FIFO could block for ever). nullptr for a regular file.
const char* NotAFile(int fd, struct stat& st) {
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (S_ISREG(st.st_mode)) return nullptr;
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(st.st_mode)) return "it is a FIFO, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a file";
  return "it is not a file";
}

bool OpenForWriting(FILE* f, const char* name) {
  HostName place = PlaceDosName(name);
  if (!place.ok) return Fail(name, place.reason.c_str()), false;
  std::string why;
  if (!f->out.Begin(place.path, why)) return Fail(name, why.c_str()), false;
  f->fd = f->out.Fd();
  return true;
}

} // namespace

FILE* fopen(const char* name, const char* mode) {
  Pool().last_failure = OpenFailure{};
  bool writing, text;
  if (!mode) return Fail(name, "no open mode");
  if (!std::strcmp(mode, "r") || !std::strcmp(mode, "rt")) {
    writing = false, text = true;
  } else if (!std::strcmp(mode, "rb")) {
    writing = false, text = false;
  } else if (!std::strcmp(mode, "w") || !std::strcmp(mode, "wt")) {
    writing = true, text = true;
  } else if (!std::strcmp(mode, "wb")) {
    writing = true, text = false;
  } else {
    return Fail(name, "unsupported open mode");
  }
  FILE* f = Pool().Take();
  if (!f) return Fail(name, std::strerror(EMFILE));
  Reset(f);
  f->writing = writing;
  f->text = text;
  if (writing) {
    if (!OpenForWriting(f, name)) {
      Reset(f);
      return nullptr;
    }
    return f;
  }
  HostName found = FindDosName(name);
  if (!found.ok) return Fail(name, found.reason.c_str());
  // Not blocking, so a FIFO with no writer cannot hold the program in open for good.
  int fd = ::open(found.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Fail(name, std::strerror(errno));
  struct stat st;
  const char* not_a_file = NotAFile(fd, st);
  if (not_a_file) {
    ::close(fd);
    return Fail(name, not_a_file);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  f->fd = fd;
  return f;
}

int fclose(FILE* f) {
  if (!Pool().Owns(f)) return Eof;
  bool ok = true;
  if (f->writing) {
    std::string why;
    ok = Flush(f) && f->out.Commit(why);
    f->out.Abandon(); // after a failure only the temporary file goes
  } else if (::close(f->fd) != 0) {
    ok = false;
  }
  Reset(f);
  return ok ? 0 : Eof;
}

int fcloseall() {
  int failed = 0;
  int count = Pool().ForEachOpen([&](FILE* f) { failed |= fclose(f) != 0; });
  return failed ? Eof : count;
}

int fgetc(FILE* f) {
  if (!Pool().Owns(f) || f->writing) return Eof;
  if (f->pushed != Eof) {
    int c = f->pushed;
    f->pushed = Eof;
    return c;
  }
  for (;;) {
    int c = RawByte(f);
    if (!f->text) return c;
    if (c == 0x0D) continue;
    if (c == 0x1A) {
      // The DOS end-of-file mark: it and everything after it stay unread.
      f->at_end = true;
      f->head = f->length = 0;
      return Eof;
    }
    return c;
  }
}

int fputc(int c, FILE* f) {
  if (!Pool().Owns(f) || !f->writing || f->error) return Eof;
  auto b = static_cast<unsigned char>(c);
  if (f->text && b == '\n') {
    if (f->length == BufferSize && !Flush(f)) return Eof;
    f->buffer[f->length++] = '\r';
  }
  if (f->length == BufferSize && !Flush(f)) return Eof;
  f->buffer[f->length++] = b;
  return b;
}

char* fgets(char* buf, int n, FILE* f) {
  if (!buf || n <= 0) return nullptr;
  int count = 0;
  while (count < n - 1) {
    int c = fgetc(f);
    if (c == Eof) break;
    buf[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (count == 0 && n > 1) return nullptr; // nothing read: the buffer is left as it was
  buf[count] = '\0';
  return buf;
}

int fscanf(FILE* f, const char* format, ...) {
  if (!Pool().Owns(f) || f->writing || !format) return Eof;
  va_list args;
  va_start(args, format);
  int assigned = 0;
  bool input_failure = false;
  auto is_space = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  auto skip_space = [&] {
    int c;
    do c = fgetc(f);
    while (is_space(c));
    if (c == Eof) input_failure = true;
    f->pushed = c;
  };
  for (const char* p = format; *p && !input_failure; ++p) {
    auto fc = static_cast<unsigned char>(*p);
    if (is_space(fc)) {
      skip_space();
      input_failure = false; // white space may meet the end without failing
      continue;
    }
    if (fc == '%' && p[1] == 'd') {
      ++p;
      skip_space();
      if (input_failure) break;
      int c = fgetc(f);
      bool negative = false;
      if (c == '-' || c == '+') {
        negative = c == '-';
        c = fgetc(f);
      }
      if (c < '0' || c > '9') {
        // No digits: a sign before the byte is lost, as one byte of push-back allows.
        if (c == Eof) input_failure = true;
        f->pushed = c;
        break;
      }
      long long value = 0;
      while (c >= '0' && c <= '9') {
        if (value <= INT_MAX) value = value * 10 + (c - '0');
        c = fgetc(f);
      }
      f->pushed = c;
      if (negative) value = -value;
      if (value > INT_MAX) value = INT_MAX;
      if (value < INT_MIN) value = INT_MIN;
      *va_arg(args, int*) = static_cast<int>(value);
      ++assigned;
      continue;
    }
    if (fc == '%' && p[1] == '%')
      ++p;
    else if (fc == '%')
      break; // a conversion this run time does not offer
    int c = fgetc(f);
    if (c != fc) {
      if (c == Eof) input_failure = true;
      f->pushed = c;
      break;
    }
  }
  va_end(args);
  return input_failure && assigned == 0 ? Eof : assigned;
}

int ferror(FILE* f) {
  return Pool().Owns(f) && f->error ? 1 : 0;
}

const OpenFailure& LastOpenFailure() {
  return Pool().last_failure;
}

} // namespace dos
