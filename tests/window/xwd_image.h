// Reads the X window dumps that xwd writes (ZPixmap of a true-colour visual), so a test can
// look at what a window really shows.
#pragma once

#include "image/png_file.h"

#include <string>

namespace testing_window {

// False with a message when the file cannot be read or is of a kind this does not read.
bool ReadXwd(const std::string& path, image::RgbImage& image, std::string& error);

} // namespace testing_window
