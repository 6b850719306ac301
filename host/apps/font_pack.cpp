// Writes the packed font the web build ships (host/font_pack.cpp), from the font files the
// other hosts read: fontpack OUT.
#include "common/exit_status.h"
#include "files/replace_file.h"
#include "host/font.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fontpack OUT\n";
    return exit_status::Usage;
  }
  host::Font font;
  std::string error;
  if (!font.Load(error)) {
    std::cerr << "fontpack: " << error << '\n';
    return exit_status::Failure;
  }
  if (!font.Notice().empty()) std::cerr << "fontpack: " << font.Notice() << '\n';
  const std::vector<std::uint8_t> pack = font.Pack();
  std::string why;
  if (!files::ReplaceFile(argv[1], {reinterpret_cast<const char*>(pack.data()), pack.size()},
                          why)) {
    std::cerr << "fontpack: cannot write " << argv[1] << ": " << why << '\n';
    return exit_status::Failure;
  }
  return exit_status::Success;
}
