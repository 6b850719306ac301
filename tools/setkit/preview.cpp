#include "tools/setkit/commands.h"

namespace setkit {

int RunPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)args;
  (void)out;
  err << "setkit: preview is not ready yet\n";
  return 1;
}

} // namespace setkit
