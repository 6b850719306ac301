// gt3conv: converts pictures between PNG and the game's .gt3 form.
#include "tools/gt3/cli.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return gt3::RunPictureTool(args, std::cout, std::cerr);
}
