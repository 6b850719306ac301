// Where screenshots go without a folder set.
#include "host/pictures_folder.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(PicturesFolderTest, TheUsersPicturesElseTheStartingFolder) {
  testing_support::TempDir dir;
  std::string home = dir.File("home"), bare = dir.File("bare");
  std::string xdg = dir.File("home/Bilder"), fallback = dir.File("start");
  fs::create_directories(xdg);
  fs::create_directories(home + "/Pictures");
  fs::create_directories(bare);
  struct Case {
    std::string answer, home, want;
  } cases[] = {
      {xdg, home, xdg},                                  // the user's own pictures folder
      {home, home, home + "/Pictures"},                  // none set up: xdg-user-dir says the home
      {"", home, home + "/Pictures"},                    // no xdg-user-dir
      {dir.File("home/gone"), home, home + "/Pictures"}, // set up but not there
      {"relative/dir", home, home + "/Pictures"},
      {"", bare, fallback}, // no pictures folder at all
      {"", "", fallback},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::ChoosePicturesFolder(c.answer, c.home, fallback), c.want)
        << "answer " << c.answer << ", home " << c.home;
}

} // namespace
