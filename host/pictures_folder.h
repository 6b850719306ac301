// Where screenshots go when no folder is set: where the user keeps pictures, never the game's
// own folder unless nothing else is there.
#pragma once

#include <string>

namespace host {

// The choice itself: the folder xdg-user-dir named for PICTURES (its output, which is the home
// folder itself when none is set up), else ~/Pictures, each only when it is a folder; else
// `fallback`.
std::string ChoosePicturesFolder(const std::string& xdg_answer, const std::string& home,
                                 const std::string& fallback);

// The same with the answer of the real xdg-user-dir, where it is installed.
std::string PicturesFolder(const std::string& fallback);

} // namespace host
