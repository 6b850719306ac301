// gt3conv: converts pictures between PNG and the game's .gt3 form.
#include "text/printable.h"
#include "tools/gt3/cli.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  // File names in messages come from outside: their control bytes are shown escaped.
  text::PrintableLines shown(std::cerr.rdbuf());
  std::ostream err(&shown);
  return gt3::RunPictureTool(args, std::cout, err);
}
