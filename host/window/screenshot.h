// F12: the unscaled 640 x 400 screen as a PNG in the screenshot folder, named by the local date
// and time ("palisander-20240131-235959.png"; "-2", "-3"... when that name is taken).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace host {

// The name for a screenshot taken at `when`; attempt 1 is the plain name, later attempts add
// their number.
std::string ScreenshotName(const std::tm& when, int attempt);

// Writes the screen (ScreenBytes of RGB) under the first free name in `directory`, which is
// made when only its last part is missing. True with the file's whole path in `path`; false
// with a message in `error`.
bool SaveScreenshot(const std::uint8_t* rgb, const std::string& directory, std::string& path,
                    std::string& error);

} // namespace host
