#include "dos/file_names.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace dos {

namespace {

bool IsLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

unsigned char Fold(unsigned char b) {
  return b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b;
}

// Backslashes become slashes, except a Shift-JIS trail byte 5Ch, which belongs to its
// character (表 is 95h 5Ch).
std::string HostSeparators(const char* name) {
  std::string out;
  for (const char* p = name; *p; ++p) {
    auto b = static_cast<unsigned char>(*p);
    if (IsLead(b) && p[1]) {
      out += *p++;
      out += *p;
    } else {
      out += b == '\\' ? '/' : *p;
    }
  }
  return out;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name DOS would take for `component`; the first in byte order when
// several differ only in case, so the choice does not depend on directory order.
bool FindCaseBlind(const std::string& dir, const std::string& component, std::string& found) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent* e = readdir(d)) {
    if (!SameDosName(e->d_name, component.c_str())) continue;
    if (!any || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
    any = true;
  }
  closedir(d);
  return any;
}

HostName Resolve(const char* name, bool create) {
  HostName result;
  if (!name || !*name) {
    result.reason = std::strerror(ENOENT);
    return result;
  }
  auto first = static_cast<unsigned char>(name[0]);
  if (((first | 0x20) >= 'a' && (first | 0x20) <= 'z') && name[1] == ':') {
    result.reason = "drive letters are not supported";
    return result;
  }
  std::string path = HostSeparators(name);
  if (Exists(path)) {
    result.path = path;
    result.ok = true;
    return result;
  }

  // Walk the components; `current` always ends in a slash or is empty (relative start).
  std::string current = path[0] == '/' ? "/" : "";
  size_t pos = 0;
  while (pos < path.size()) {
    size_t end = path.find('/', pos);
    bool last = end == std::string::npos;
    std::string component = path.substr(pos, last ? std::string::npos : end - pos);
    pos = last ? path.size() : end + 1;
    if (component.empty()) continue; // doubled or trailing separators
    std::string candidate = current + component;
    if (component != "." && component != ".." && !Exists(candidate)) {
      std::string found;
      if (FindCaseBlind(current, component, found)) {
        candidate = current + found;
      } else if (!(create && last)) {
        result.reason = std::strerror(ENOENT);
        return result;
      }
    }
    current = last ? candidate : candidate + "/";
  }
  result.path = current;
  result.ok = true;
  return result;
}

} // namespace

bool SameDosName(const char* a, const char* b) {
  while (*a && *b) {
    auto x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (IsLead(x) && a[1]) {
      // A double-byte character matches only byte for byte.
      if (x != y || a[1] != b[1]) return false;
      a += 2;
      b += 2;
      continue;
    }
    if (Fold(x) != Fold(y)) return false;
    ++a;
    ++b;
  }
  return *a == *b;
}

HostName FindDosName(const char* name) {
  return Resolve(name, false);
}
HostName PlaceDosName(const char* name) {
  return Resolve(name, true);
}

} // namespace dos
