// PNG files as the tool sees them: 8-bit RGB, read whole.
#pragma once

#include "tools/gt3/image.h"

#include <string>

namespace gt3 {

// Empty on success, else why the file could not be read or written, naming it.
std::string LoadPng(const std::string& path, RgbImage& image);
// The size its header gives, nothing decoded.
std::string PngSize(const std::string& path, int& width, int& height);
std::string SavePng(const std::string& path, const RgbImage& image);

} // namespace gt3
