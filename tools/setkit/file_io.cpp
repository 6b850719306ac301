#include "tools/setkit/file_io.h"

#include "files/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace setkit {

bool ReadWholeFile(const std::string& path, std::string& data, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    error = "read error";
    return false;
  }
  data = buf.str();
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error) {
  return files::ReplaceFile(path, data, error);
}

} // namespace setkit
