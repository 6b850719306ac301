// DOS file names on the host's file system. A DOS program writes a backslash between
// directories and never minds case; the host's names are case-sensitive and its separator is
// a slash. A drive prefix ("A:") has no meaning here and is refused.
#pragma once

#include <string>

namespace dos {

struct HostName {
  std::string path;   // the host path to use when ok
  std::string reason; // why the name cannot be used, when not ok
  bool ok = false;
};

// The existing file or directory a DOS name denotes: the name as written when it exists,
// otherwise each path component looked up case-blind in its directory.
HostName FindDosName(const char* name);

// Where to create a file of that DOS name: as FindDosName for the directories; the last
// component reuses an existing entry whose name differs only in case (DOS names are
// case-blind, so creating the file replaces that one) and is taken as written otherwise.
HostName PlaceDosName(const char* name);

// True when two names are the same to DOS: ASCII letters compare case-blind, but a Shift-JIS
// trail byte is never folded (it may be an ASCII letter's code).
bool SameDosName(const char* a, const char* b);

} // namespace dos
