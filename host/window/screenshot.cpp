#include "host/window/screenshot.h"

#include "host/compose.h"
#include "image/png_file.h"

#include <cstdio>
#include <filesystem>

namespace host {
namespace {

constexpr int MaxAttempts = 100; // a hundred shots within one second is more than a finger does

} // namespace

std::string ScreenshotName(const std::tm& when, int attempt) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  std::string name = std::string("palisander-") + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".png";
}

bool SaveScreenshot(const std::uint8_t* rgb, const std::string& directory, std::string& path,
                    std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::error_code ec;
  // The folder itself is made when it is not there yet (a new setting); its parents are not,
  // so a mistyped path is reported rather than built.
  std::filesystem::create_directory(directory, ec);
  std::filesystem::path folder = std::filesystem::absolute(directory, ec);
  if (ec) folder = directory;
  for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
    std::filesystem::path candidate = folder / ScreenshotName(local, attempt);
    if (std::filesystem::exists(candidate, ec)) continue; // unreadable: let the write tell why
    path = candidate.string();
    return image::WritePng(path, ScreenWidth, ScreenHeight, rgb, &error);
  }
  error = "no free name for a screenshot in " + directory;
  return false;
}

} // namespace host
