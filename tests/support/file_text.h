// A whole file as text, for tests that look at what a program wrote; empty when it cannot be
// read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

} // namespace testing_support
