#include "tools/setkit/file_io.h"

#include "files/read_file.h"
#include "files/replace_file.h"

namespace setkit {

bool ReadWholeFile(const std::string& path, std::string& data, std::string& error) {
  // Far more than any set: the converter takes at most 256 rows of 127 bytes, and a UTF-8
  // source of them is at most half as large again.
  constexpr files::ReadLimit SetLimit = {1u << 20, "a question set"};
  return files::ReadWholeFile(path, SetLimit, data, error);
}

bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error) {
  return files::ReplaceFile(path, data, error);
}

} // namespace setkit
