// The real game in a window on a virtual X server, looked at as the user sees it: the window's
// own pixels (xwd), keys typed into it (xdotool). Skipped where those tools are missing;
// scripts/setup installs them.
#include "child_process.h"
#include "image/png_file.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "virtual_display.h"
#include "xwd_image.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

using testing_support::FileText;
std::string GameLogOf(const std::string& file) {
  return FileText(file);
}
using image::RgbImage;
using testing_window::ChildOptions;
using testing_window::ChildProcess;

constexpr int ScreenLimitMs = 30000; // the longest a screen may take to appear
constexpr int PollMs = 100;

struct Pixel {
  int r, g, b;
};

Pixel At(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

// Colours by kind, loose enough to leave the game its own palette.
bool IsBlue(Pixel p) {
  return p.b >= 80 && p.r < 48 && p.g < 48;
}
bool IsWhite(Pixel p) {
  return p.r >= 200 && p.g >= 200 && p.b >= 200;
}
bool IsBlack(Pixel p) {
  return p.r == 0 && p.g == 0 && p.b == 0;
}

// The window's capture at whole scale `scale`, read in the screen's own dots.
struct ScreenView {
  const RgbImage& image;
  int scale;
  int x0 = 0, y0 = 0; // where the picture starts in the window
  Pixel Dot(int x, int y) const {
    return At(image, x0 + x * scale + scale / 2, y0 + y * scale + scale / 2);
  }
  int Count(int x0, int y0, int x1, int y1, bool (*is)(Pixel)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += is(Dot(x, y));
    return n;
  }
};

// The title screen: the blue background, the banner's white letters at the top.
bool IsTitle(const ScreenView& v) {
  return IsBlue(v.Dot(600, 380)) && IsBlue(v.Dot(300, 250)) && IsBlue(v.Dot(20, 300)) &&
         v.Count(0, 0, 320, 48, IsWhite) >= 40;
}

// A question: the frame's left side runs down its first full-width piece, the first two text
// columns (its line is in the piece's dot 8, as the character ROM has it).
bool IsQuestion(const ScreenView& v) {
  auto not_blue = [](Pixel p) { return !IsBlue(p); };
  return v.Count(0, 16, 16, 384, not_blue) >= 300;
}

// A question's heading (its number), at the top of the quiz window: rows 3, columns 3 to 7.
std::vector<bool> Heading(const ScreenView& v) {
  std::vector<bool> dots;
  for (int y = 32; y < 48; ++y)
    for (int x = 16; x < 56; ++x) dots.push_back(IsBlue(v.Dot(x, y)));
  return dots;
}
bool HasHeading(const ScreenView& v) {
  auto not_blue = [](Pixel p) { return !IsBlue(p); };
  return v.Count(16, 32, 56, 48, not_blue) >= 20;
}

// The boss screen's yellow bar, in the blanks after its first word (row 24, columns 9 to 20).
bool ShowsBossBar(const ScreenView& v) {
  auto yellow = [](Pixel p) { return p.r >= 200 && p.g >= 200 && p.b < 100; };
  return v.Count(64, 368, 160, 384, yellow) >= 90 * 16 * 9 / 10;
}

// The set's picture, right of the quiz window.
std::vector<int> Picture(const ScreenView& v) {
  std::vector<int> dots;
  for (int y = 0; y < 400; ++y)
    for (int x = 368; x < 640; ++x) {
      Pixel p = v.Dot(x, y);
      dots.push_back(p.r << 16 | p.g << 8 | p.b);
    }
  return dots;
}

class WindowGameTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::string(QUIZ_PROGRAM).empty()) GTEST_SKIP() << "the quiz program is not built";
    if (!fs::exists(fs::path(DEMO_PLAY_DIR) / "quiz.cfg"))
      GTEST_SKIP() << "the demo directory is not built";
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "xev", "xprop"}) {
      if (testing_window::FindProgram(tool).empty())
        GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
    std::string error;
    ASSERT_TRUE(display.Start(error)) << error;
    // A copy of the demo with a screenshot of an earlier day in it, which nothing may take for
    // the new one; and a home of the test's own, with a pictures folder.
    fs::copy(DEMO_PLAY_DIR, play, fs::copy_options::recursive);
    std::ofstream(fs::path(play) / StrayShot) << "an old picture";
    fs::create_directories(pictures);
  }

  void StartGame(const std::string& directory, std::vector<std::string> extra_env = {}) {
    started_in = directory;
    started_with = extra_env;
    ChildOptions options;
    options.argv = {QUIZ_PROGRAM};
    options.set_env = {"DISPLAY=" + display.Name(), "PC98_FRONTEND=window", "HOME=" + home,
                       "XDG_CONFIG_HOME=" + home + "/.config"};
    options.set_env.insert(options.set_env.end(), extra_env.begin(), extra_env.end());
    options.unset_env = {"PC98_SCRIPT",         "PC98_ASPECT",        "PC98_KEYMAP",
                         "PC98_SCALE",          "PC98_FULLSCREEN",    "PC98_RECORD",
                         "PC98_SCREENSHOT_DIR", "PC98_SETTINGS_FILE", "XAUTHORITY"};
    options.directory = directory;
    options.output = dir.File("game.log");
    std::string error;
    ASSERT_TRUE(game.Start(options, error)) << error;
  }

  std::string GameLog() { return GameLogOf(dir.File("game.log")); }

  // The game's window, once it has one. On a heavily loaded machine SDL has been seen, rarely,
  // to find no X display in a server that had just said it was ready; the game then ends with
  // its message at once, and gets one more start.
  std::string AwaitWindow() {
    for (int start = 0; start < 2; ++start) {
      auto end = Deadline();
      while (std::chrono::steady_clock::now() < end && game.Running()) {
        int status = 0;
        std::string out = display.Run("xdotool search --onlyvisible --name '^Palisander$'", status);
        if (status == 0 && !out.empty()) return out.substr(0, out.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
      }
      if (game.Running() || GameLog().find("no display can be opened") == std::string::npos) break;
      std::filesystem::rename(dir.File("game.log"), dir.File("game-first.log"));
      StartGame(started_in, started_with);
    }
    return {};
  }

  bool Capture(const std::string& window, RgbImage& image) {
    int status = 0;
    std::string file = dir.File("window.xwd");
    display.Run("xwd -silent -id " + window + " -out " + file, status);
    std::string error;
    return status == 0 && testing_window::ReadXwd(file, image, error);
  }

  // Captures the window until `shows` holds for it; false when it never does in time.
  bool AwaitScreen(const std::string& window, const std::function<bool(const RgbImage&)>& shows,
                   RgbImage& image) {
    auto end = Deadline();
    while (std::chrono::steady_clock::now() < end && game.Running()) {
      if (Capture(window, image) && shows(image)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
    return false;
  }

  // Held 50 ms, as a quick finger does (and as the terminal's taps are): the game keeps only the
  // last code it received, so a release hard on the press can overwrite it before the program
  // of a busy machine looks; and the boss screen looks for SHIFT again 100 ms after it opens.
  void Key(const std::string& window, const std::string& key) {
    int status = 0;
    display.Run("xdotool windowfocus " + window + " keydown " + key + " sleep 0.05 keyup " + key,
                status);
    EXPECT_EQ(status, 0) << "xdotool key " << key;
  }

  // Captures the window until it differs from `before` (the key's effect); false when it never
  // does in time.
  bool AwaitChange(const std::string& window, const RgbImage& before, RgbImage& image) {
    return AwaitScreen(
        window, [&](const RgbImage& now) { return now.pixels != before.pixels; }, image);
  }

  // Captures the window until two captures in a row are the same: the game draws each screen
  // in one go, so one caught half drawn is drawn whole by the next.
  bool AwaitSettled(const std::string& window, RgbImage& image) {
    RgbImage last = image;
    return AwaitScreen(
        window,
        [&](const RgbImage& now) {
          bool same = now.pixels == last.pixels;
          last = now;
          return same;
        },
        image);
  }

  static std::chrono::steady_clock::time_point Deadline() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ScreenLimitMs);
  }

  static constexpr const char* StrayShot = "palisander-20000101-000000.png";
  testing_support::TempDir dir;
  std::string play = dir.File("play");
  std::string home = dir.File("home");
  fs::path pictures = fs::path(home) / "Pictures";
  testing_window::VirtualDisplay display;
  ChildProcess game;
  std::string started_in;
  std::vector<std::string> started_with;
};

TEST_F(WindowGameTest, TitleScreenThenAQuestionAfterKeypadOne) {
  StartGame(play, {"PC98_RECORD=" + dir.File("keys.txt")}); // to tell a key lost from one ignored
  std::string window = AwaitWindow();
  ASSERT_FALSE(window.empty()) << "no window; the game said:\n" << GameLog();

  // The largest whole scale that fits 1280 x 1024 is 2.
  RgbImage shot;
  auto title = [](const RgbImage& image) {
    return image.width == 1280 && image.height == 800 && IsTitle(ScreenView{image, 2});
  };
  ASSERT_TRUE(AwaitScreen(window, title, shot))
      << "no title screen in a 1280 x 800 window (last capture " << shot.width << " x "
      << shot.height << ")\n"
      << GameLog();

  // F12 writes the screen unscaled; the window shows exactly it, each dot as 2 x 2. The game
  // says where: in the pictures folder, not beside the game, whatever already lies there.
  Key(window, "F12");
  const std::string said = "quiz: screenshot written to ";
  fs::path png;
  for (auto end = Deadline(); png.empty() && std::chrono::steady_clock::now() < end;) {
    std::string log = GameLog();
    if (std::size_t at = log.find(said); at != std::string::npos) {
      std::size_t eol = log.find('\n', at);
      if (eol != std::string::npos) png = log.substr(at + said.size(), eol - at - said.size());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
  }
  ASSERT_FALSE(png.empty()) << "no screenshot reported\n" << GameLog();
  EXPECT_EQ(png.parent_path(), pictures) << GameLog();
  EXPECT_EQ(png.filename().string().rfind("palisander-", 0), 0u) << png;
  std::vector<std::string> in_play;
  for (const auto& entry : fs::directory_iterator(play))
    if (entry.path().extension() == ".png") in_play.push_back(entry.path().filename().string());
  EXPECT_EQ(in_play, std::vector<std::string>{StrayShot}) << "the game's folder stays as it was";
  RgbImage unscaled;
  std::string error;
  ASSERT_TRUE(image::ReadPng(png.string(), unscaled, &error)) << error;
  ASSERT_EQ(unscaled.width, 640);
  ASSERT_EQ(unscaled.height, 400);
  ASSERT_TRUE(Capture(window, shot));
  int differ = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      Pixel want = At(unscaled, x, y), a = At(shot, 2 * x, 2 * y),
            b = At(shot, 2 * x + 1, 2 * y + 1);
      differ += a.r != want.r || a.g != want.g || a.b != want.b || b.r != want.r || b.g != want.g ||
                b.b != want.b;
    }
  }
  EXPECT_EQ(differ, 0) << "dots of the window that are not the screenshot's";

  Key(window, "KP_1");
  auto question = [](const RgbImage& image) { return IsQuestion(ScreenView{image, 2}); };
  EXPECT_TRUE(AwaitScreen(window, question, shot)) << "no frame after keypad 1\n"
                                                   << GameLog() << "the keys it received:\n"
                                                   << GameLogOf(dir.File("keys.txt"));

  // Ended from outside as from the window's close box: status 1, as every end of the game.
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(ScreenLimitMs), 1) << GameLog();
}

// A session played in the window with the recorder on replays headless to the screen it ended
// on: a set started, an answer judged, the boss screen on and off, a second answer.
TEST_F(WindowGameTest, ARecordedSessionReplaysToTheSameScreen) {
  std::string record = dir.File("session.txt");
  StartGame(play, {"PC98_RECORD=" + record});
  std::string window = AwaitWindow();
  ASSERT_FALSE(window.empty()) << GameLog();
  RgbImage shot;
  auto title = [](const RgbImage& image) { return IsTitle(ScreenView{image, 2}); };
  ASSERT_TRUE(AwaitScreen(window, title, shot)) << GameLog();
  Key(window, "KP_1");
  // The first question whole: its heading comes after the picture.
  auto question = [](const RgbImage& image) {
    return IsQuestion(ScreenView{image, 2}) && HasHeading(ScreenView{image, 2});
  };
  ASSERT_TRUE(AwaitScreen(window, question, shot)) << GameLog() << "keys so far:\n"
                                                   << GameLogOf(record);
  ASSERT_TRUE(AwaitSettled(window, shot));
  // Each key once the game has drawn the screen that follows the key's pauses, so that the game
  // waits for the next key where its replay does, whatever the load: a new question (its
  // heading drawn anew, then the screen settled), the boss screen's bar, the question back.
  RgbImage first = shot;
  auto next_question = [&](const RgbImage& before) {
    return [&before](const RgbImage& now) {
      return IsQuestion(ScreenView{now, 2}) && HasHeading(ScreenView{now, 2}) &&
             Heading(ScreenView{now, 2}) != Heading(ScreenView{before, 2});
    };
  };
  auto boss = [](const RgbImage& now) { return ShowsBossBar(ScreenView{now, 2}); };
  auto back = [&first](const RgbImage& now) {
    ScreenView v{now, 2};
    return !ShowsBossBar(v) && Picture(v) == Picture(ScreenView{first, 2});
  };
  struct Step {
    const char* key;
    std::function<bool(const RgbImage&)> done;
  };
  RgbImage before = shot;
  for (const Step& step : {Step{"KP_2", next_question(before)}, Step{"shift", boss},
                           Step{"shift", back}, Step{"KP_3", next_question(before)}}) {
    before = shot;
    Key(window, step.key);
    ASSERT_TRUE(AwaitScreen(window, step.done, shot)) << step.key << "\n" << GameLogOf(record);
    ASSERT_TRUE(AwaitSettled(window, shot)) << step.key;
  }
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(ScreenLimitMs), 1) << GameLog();

  std::string script = GameLogOf(record);
  std::vector<std::string> recorded;
  int keys = 0;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    keys += line.rfind("down ", 0) == 0;
    if (line.rfind("#|", 0) != 0) continue;
    line.erase(0, 2);
    if (!line.empty() && line[0] == ' ') line.erase(0, 1);
    recorded.push_back(line + "\n");
  }
  EXPECT_EQ(keys, 5) << script;
  ASSERT_EQ(recorded.size(), 25u) << script;

  int status = 0;
  testing_window::RunCommand("cd " + play + " && env -u DISPLAY PC98_SCRIPT=" + record + " " +
                                 QUIZ_PROGRAM + " >" + dir.File("replay.log") + " 2>&1",
                             status);
  std::ifstream in(fs::path(play) / "session-end.txt");
  std::vector<std::string> replayed;
  for (std::string line; std::getline(in, line);) replayed.push_back(line + "\n");
  EXPECT_EQ(replayed, recorded) << script << GameLogOf(dir.File("replay.log"));
}

// Given another shape, the window shows the picture whole and centred: black bars at the
// sides, the blue screen between them.
TEST_F(WindowGameTest, ResizedWindowKeepsThePictureInShape) {
  StartGame(play, {"PC98_ASPECT=4:3"});
  std::string window = AwaitWindow();
  ASSERT_FALSE(window.empty()) << GameLog();
  RgbImage shot;
  auto stretched = [](const RgbImage& image) {
    // 400 lines shown as 960: 2.4 window rows a line; a dot's middle is still its colour.
    return image.width == 1280 && image.height == 960 && IsBlue(At(image, 1200, 912)) &&
           IsBlue(At(image, 600, 600));
  };
  ASSERT_TRUE(AwaitScreen(window, stretched, shot))
      << "4:3 window " << shot.width << " x " << shot.height << "\n"
      << GameLog();

  int status = 0;
  // Within the X screen, or the server cannot show the window whole.
  display.Run("xdotool windowsize " + window + " 1280 800", status);
  ASSERT_EQ(status, 0);
  auto letterboxed = [](const RgbImage& image) {
    // 1066 x 800 of picture in the middle of 1280: 107 columns of border each side.
    return image.width == 1280 && image.height == 800 && IsBlack(At(image, 50, 400)) &&
           IsBlack(At(image, 1230, 400)) && IsBlue(At(image, 120, 400)) &&
           IsBlue(At(image, 1160, 780));
  };
  EXPECT_TRUE(AwaitScreen(window, letterboxed, shot))
      << "last capture " << shot.width << " x " << shot.height << "\n"
      << GameLog();
}

// Without "quiz.cfg" the game ends at once; no window may open, not even for a moment.
TEST_F(WindowGameTest, MissingCatalogOpensNoWindow) {
  fs::path empty = dir.Path() / "empty";
  fs::create_directory(empty);
  ChildProcess watcher;
  ChildOptions options;
  options.argv = {
      testing_window::FindProgram("xev"), "-root", "-event", "substructure", "-event", "property"};
  options.set_env = {"DISPLAY=" + display.Name()};
  options.output = dir.File("xev.log");
  std::string error;
  ASSERT_TRUE(watcher.Start(options, error)) << error;
  // A mark on the root window: once the watcher reports it, it sees every window made after.
  auto watching = [&] {
    int status = 0;
    display.Run("xprop -root -f PALISANDER_MARK 8s -set PALISANDER_MARK on", status);
    std::ifstream in(dir.File("xev.log"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str().find("PALISANDER_MARK") != std::string::npos;
  };
  bool ready = false;
  for (auto end = Deadline(); !ready && std::chrono::steady_clock::now() < end;) {
    ready = watching();
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
  }
  ASSERT_TRUE(ready) << "the event watcher did not start";

  StartGame(empty.string());
  EXPECT_EQ(game.Wait(ScreenLimitMs), 1) << GameLog();
  watching(); // a second mark after the game: everything before it has been reported
  watcher.Stop();
  std::ifstream in(dir.File("xev.log"));
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str().find("CreateNotify"), std::string::npos) << s.str();
}

// On a desktop with a window manager the window, title bar and frame included, is wholly on
// the screen at the largest whole scale that allows it.
TEST(WindowFitTest, TheFramedWindowFitsTheScreen) {
  if (std::string(QUIZ_PROGRAM).empty()) GTEST_SKIP() << "the quiz program is not built";
  if (!fs::exists(fs::path(DEMO_PLAY_DIR) / "quiz.cfg"))
    GTEST_SKIP() << "the demo directory is not built";
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"}) {
    if (testing_window::FindProgram(tool).empty())
      GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  }
  struct Case {
    const char* screen;
    const char* aspect;
    int w, h; // the picture's size
  } cases[] = {
      {"1366x768", "", 640, 400},      // a laptop: scale 1, not a window taller than the screen
      {"2560x1440", "", 1920, 1200},   // scale 3
      {"1280x800", "4:3", 640, 480},   // the stretched picture, title bar on the screen
      {"1920x1200", "4:3", 1280, 960}, // scale 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.aspect);
    testing_support::TempDir dir;
    testing_window::VirtualDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(error, c.screen)) << error;
    ASSERT_TRUE(display.StartWindowManager(dir.File("openbox.log"), error)) << error;
    ChildProcess game;
    ChildOptions options;
    options.argv = {QUIZ_PROGRAM};
    options.set_env = {"DISPLAY=" + display.Name(), "PC98_FRONTEND=window",
                       std::string("PC98_ASPECT=") + c.aspect};
    options.unset_env = {"PC98_SCRIPT", "PC98_KEYMAP", "XAUTHORITY"};
    options.directory = DEMO_PLAY_DIR;
    options.output = dir.File("game.log");
    ASSERT_TRUE(game.Start(options, error)) << error;

    // The window manager frames the window, then the game sizes and places it.
    int screen_w = 0, screen_h = 0;
    std::sscanf(c.screen, "%dx%d", &screen_w, &screen_h);
    int x = 0, y = 0, w = 0, h = 0, left = -1, right = -1, top = -1, bottom = -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScreenLimitMs);
    bool placed = false;
    while (!placed && std::chrono::steady_clock::now() < end && game.Running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
      int status = 0;
      std::string id = display.Run("xdotool search --onlyvisible --name '^Palisander$'", status);
      if (status != 0 || id.empty()) continue;
      id = id.substr(0, id.find('\n'));
      std::string info = display.Run("xwininfo -id " + id, status);
      std::string extents = display.Run("xprop -id " + id + " _NET_FRAME_EXTENTS", status);
      auto field = [&](const char* name) {
        std::size_t at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + std::strlen(name));
      };
      x = field("Absolute upper-left X:");
      y = field("Absolute upper-left Y:");
      w = field("Width:");
      h = field("Height:");
      std::size_t eq = extents.find('=');
      if (eq == std::string::npos) continue;
      std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom);
      placed = w == c.w && h == c.h && top > 0;
    }
    EXPECT_TRUE(placed) << "window " << w << " x " << h << ", title bar " << top << "\n"
                        << GameLogOf(dir.File("game.log"));
    EXPECT_GE(x - left, 0);
    EXPECT_GE(y - top, 0) << "the title bar is above the screen";
    EXPECT_LE(x + w + right, screen_w);
    EXPECT_LE(y + h + bottom, screen_h) << "the bottom is below the screen";
    game.Stop();
  }
}

// Through the launcher, as scripts/play starts it: full screen is remembered in the settings
// file, with every other byte of it kept, and the next start opens full screen; F12 puts the
// picture where the user keeps pictures and says where, and the demo's folder stays clean.
TEST(WindowLauncherTest, FullScreenRememberedAndScreenshotsInThePicturesFolder) {
  if (std::string(LAUNCHER_PROGRAM).empty()) GTEST_SKIP() << "the launcher is not built";
  if (!fs::exists(fs::path(DEMO_PLAY_DIR) / "quiz.cfg"))
    GTEST_SKIP() << "the demo directory is not built";
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"}) {
    if (testing_window::FindProgram(tool).empty())
      GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  }
  testing_support::TempDir dir;
  testing_window::VirtualDisplay display;
  std::string error;
  ASSERT_TRUE(display.Start(error, "1280x1024")) << error;
  ASSERT_TRUE(display.StartWindowManager(dir.File("openbox.log"), error)) << error;
  fs::path home = dir.Path() / "home", pictures = home / "Pictures";
  fs::path settings = home / ".config" / "palisander" / "settings.ini";
  fs::create_directories(pictures);
  fs::create_directories(settings.parent_path());
  const std::string mine = "# mine\r\nscale = 1 \n;keymap = strict";
  std::ofstream(settings, std::ios::binary) << mine;
  auto demo_pngs = [] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(DEMO_PLAY_DIR))
      if (entry.path().extension() == ".png") found.push_back(entry.path().string());
    return found;
  };
  std::vector<std::string> demo_before = demo_pngs();

  auto start = [&](ChildProcess& game) {
    ChildOptions options;
    options.argv = {LAUNCHER_PROGRAM, "--window"};
    options.set_env = {"DISPLAY=" + display.Name(), "HOME=" + home.string()};
    options.unset_env = {"XDG_CONFIG_HOME",    "PC98_FRONTEND", "PC98_SCRIPT",
                         "PC98_ASPECT",        "PC98_KEYMAP",   "PC98_SCALE",
                         "PC98_FULLSCREEN",    "PC98_RECORD",   "PC98_SCREENSHOT_DIR",
                         "PC98_SETTINGS_FILE", "XAUTHORITY"};
    options.directory = dir.Path().string();
    options.output = dir.File("game.log");
    std::string why;
    return game.Start(options, why);
  };
  auto window_of = [&](ChildProcess& game) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScreenLimitMs);
         std::chrono::steady_clock::now() < end && game.Running();) {
      int status = 0;
      std::string out = display.Run("xdotool search --onlyvisible --name '^Palisander$'", status);
      std::string id = out.substr(0, out.find('\n'));
      // Found as soon as it is made; keys can go to it only once it is shown.
      if (status == 0 && !id.empty() &&
          display.Run("xwininfo -id " + id, status).find("IsViewable") != std::string::npos)
        return id;
      std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
    return std::string();
  };
  auto await = [&](const std::function<bool()>& holds) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScreenLimitMs);
         std::chrono::steady_clock::now() < end;) {
      if (holds()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
    return false;
  };
  auto width = [&](const std::string& window) {
    int status = 0;
    std::string info = display.Run("xwininfo -id " + window, status);
    std::size_t at = info.find("Width:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
  };
  auto file = [&] { return GameLogOf(settings.string()); };
  auto key = [&](const std::string& window, const std::string& name) {
    int status = 0;
    display.Run("xdotool windowfocus " + window + " keydown " + name + " sleep 0.05 keyup " + name,
                status);
    EXPECT_EQ(status, 0) << name;
  };

  {
    ChildProcess game;
    ASSERT_TRUE(start(game));
    std::string window = window_of(game);
    ASSERT_FALSE(window.empty()) << GameLogOf(dir.File("game.log"));
    EXPECT_TRUE(await([&] { return width(window) == 640; })) << "scale 1 from the file";
    key(window, "F12");
    const std::string said = "quiz: screenshot written to ";
    std::string png;
    EXPECT_TRUE(await([&] {
      std::string log = GameLogOf(dir.File("game.log"));
      std::size_t at = log.find(said), eol = log.find('\n', at);
      if (at == std::string::npos || eol == std::string::npos) return false;
      png = log.substr(at + said.size(), eol - at - said.size());
      return true;
    })) << GameLogOf(dir.File("game.log"));
    EXPECT_EQ(fs::path(png).parent_path(), pictures);
    EXPECT_TRUE(fs::is_regular_file(png)) << png;
    EXPECT_EQ(demo_pngs(), demo_before) << "nothing new in the demo's folder";

    key(window, "F11");
    EXPECT_TRUE(await([&] { return file() == mine + "\nfullscreen = yes\n"; })) << file();
    EXPECT_TRUE(await([&] { return width(window) == 1280; })) << "full screen";
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(ScreenLimitMs), 1);
  }
  {
    ChildProcess game;
    ASSERT_TRUE(start(game));
    std::string window = window_of(game);
    ASSERT_FALSE(window.empty()) << GameLogOf(dir.File("game.log"));
    EXPECT_TRUE(await([&] { return width(window) == 1280; })) << "it starts full screen";
    key(window, "F11");
    EXPECT_TRUE(await([&] { return file() == mine + "\nfullscreen = no\n"; })) << file();
    game.Stop();
  }
}

// With no display and no terminal there is nothing to play on: the program says so and ends,
// rather than running in a window nobody can see.
TEST(WindowFallbackTest, NoDisplayAndNoTerminalEndsWithAMessage) {
  if (std::string(QUIZ_PROGRAM).empty()) GTEST_SKIP() << "the quiz program is not built";
  testing_support::TempDir dir;
  ChildProcess game;
  ChildOptions options;
  options.argv = {QUIZ_PROGRAM};
  options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "PC98_FRONTEND",
                       "PC98_SCRIPT"};
  options.directory = dir.Path().string();
  options.output = dir.File("game.log");
  std::string error;
  ASSERT_TRUE(game.Start(options, error)) << error;
  EXPECT_EQ(game.Wait(ScreenLimitMs), 1);
  std::ifstream in(dir.File("game.log"));
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("nothing to show the program on"), std::string::npos) << log.str();
}

// A display named but not there (a stale DISPLAY over SSH, a Wayland socket that is gone): the
// video drivers SDL tries leave no words of their own; only the program's message is seen.
TEST(WindowFallbackTest, AStaleDisplayLeavesOnlyTheProgramsMessage) {
  if (std::string(QUIZ_PROGRAM).empty()) GTEST_SKIP() << "the quiz program is not built";
  testing_support::TempDir dir;
  ChildProcess game;
  ChildOptions options;
  options.argv = {QUIZ_PROGRAM};
  // No server has a display of that number here, and no Wayland socket that name.
  options.set_env = {"DISPLAY=:65001", "WAYLAND_DISPLAY=palisander-gone-0"};
  options.unset_env = {"XDG_RUNTIME_DIR", "SDL_VIDEODRIVER", "PC98_FRONTEND", "PC98_SCRIPT"};
  options.directory = dir.Path().string();
  options.output = dir.File("game.log");
  std::string error;
  ASSERT_TRUE(game.Start(options, error)) << error;
  EXPECT_EQ(game.Wait(ScreenLimitMs), 1);
  std::string log = GameLogOf(dir.File("game.log"));
  EXPECT_NE(log.find("nothing to show the program on"), std::string::npos) << log;
  std::stringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.rfind("quiz: ", 0), 0u) << "a line not of the program's: " << line;
}

} // namespace
