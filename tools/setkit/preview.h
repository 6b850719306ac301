// `setkit preview`: the set's screens exactly as the game shows them, by running the game itself
// headless on a catalog of this one set, answering every question with keypad 1.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace setkit {

struct PreviewOptions {
  std::string question_file;
  std::string out_dir;  // PNGs and index.html; empty with text
  bool text = false;    // the screens as text on `out` instead
  int ambiguous = 0;    // with text: 0 the game's text dumps; 1 or 2 laid out to line up in a
                        // terminal that gives ambiguous characters that many columns
  std::string quiz;     // the game program; empty: found beside setkit or in the build
  std::string pictures; // the directory of quiz1.gt3 to quiz4.gt3; empty: looked for
};

// The screens in the order the game shows them: "title", "q01" to "q50", "result".
std::vector<std::string> PreviewScreens();

// Runs the game and writes the screens; false with the reason on `err`.
bool Preview(const PreviewOptions& options, std::ostream& out, std::ostream& err);

} // namespace setkit
