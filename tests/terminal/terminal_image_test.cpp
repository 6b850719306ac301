// The picture as an image in real terminals that show images, under a virtual X server: kitty
// (the kitty graphics protocol) and xterm as a VT340 (sixel, a row taller than the frame, since
// xterm leaves out the last dots of an image that reaches its last row), each with cells of 8 x
// 16 dots.
// The window's own pixels, where the machine has no text, are the headless host's picture of
// the same screen, dot for dot.
#include "cell_capture.h"
#include "game_paths.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "window/virtual_display.h"
#include "window/xwd_image.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace testing_terminal {
namespace {

using testing_window::ChildOptions;
using testing_window::ChildProcess;

constexpr int CellWidth = 8, CellHeight = 16;
constexpr int Width = 80 * CellWidth, Height = 25 * CellHeight;

struct ImageTerminal {
  const char* name;
  const char* program;
  // The command line that runs `script` in 80 x 25 cells of 8 x 16 dots; `dir` holds files of
  // the test's own.
  std::vector<std::string> (*argv)(const std::string& program, const std::string& dir,
                                   const std::string& script);
  std::vector<std::string> env;
};

std::vector<std::string> KittyArgv(const std::string& program, const std::string& dir,
                                   const std::string& script) {
  // The font's cell at this size is 8.5 x 18 dots on Debian; scaled to 8 x 16.
  std::ofstream(dir + "/kitty.conf")
      << "font_size 11\nmodify_font cell_width 94.12%\nmodify_font cell_height 88.9%\n"
         "window_padding_width 0\nremember_window_size no\ninitial_window_width 80c\n"
         "initial_window_height 25c\nplacement_strategy top-left\nconfirm_os_window_close 0\n"
         "enable_audio_bell no\ncursor_blink_interval 0\n";
  return {program, "--config", dir + "/kitty.conf", "--class", "palisander-test", "sh", script};
}

std::vector<std::string> XtermArgv(const std::string& program, const std::string&,
                                   const std::string& script) {
  return {program,
          "-ti",
          "vt340",
          "-fn",
          "-efont-fixed-medium-r-normal--16-160-75-75-c-80-iso10646-1",
          "-geometry",
          "80x26+0+0",
          "-class",
          "palisander-test",
          "-xrm",
          "*allowSendEvents: true",
          "-e",
          "sh",
          script};
}

const ImageTerminal Terminals[] = {
    {"Kitty", "kitty", &KittyArgv, {"LIBGL_ALWAYS_SOFTWARE=1"}},
    {"XtermSixel", "xterm", &XtermArgv, {}},
};

class TerminalImage : public testing::TestWithParam<ImageTerminal> {
protected:
  void SetUp() override {
    std::string why;
    if (!GameBuilt(why)) GTEST_SKIP() << why;
    program_ = testing_window::FindProgram(GetParam().program);
    if (program_.empty()) GTEST_SKIP() << GetParam().program << " is not installed";
    for (const char* tool : {"xdotool", "xwd"})
      if (testing_window::FindProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    if (!display_.Start(why, "1024x768")) GTEST_SKIP() << why;
  }

  std::string Window() {
    for (int waited = 0; waited < 20000; waited += 100) {
      int status = 0;
      std::string out = display_.Run("xdotool search --class palisander-test", status);
      // kitty makes a window of its own first; the one it shows is the last.
      while (!out.empty() && out.back() == '\n') out.pop_back();
      if (status == 0 && !out.empty()) return out.substr(out.rfind('\n') + 1);
      if (!terminal_.Running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  bool Shot(const std::string& window, image::RgbImage& shot) {
    int status = 0;
    std::string file = dir_.File("window.xwd");
    display_.Run("xwd -silent -id " + window + " -out " + file, status);
    std::string error;
    return status == 0 && testing_window::ReadXwd(file, shot, error);
  }

  void Key(const std::string& window, const std::string& key) {
    int status = 0;
    // Focused first: kitty takes only real key events, xterm also those sent to it.
    display_.Run("xdotool windowfocus " + window + " key " + key, status);
  }

  testing_support::TempDir dir_;
  std::string program_;
  testing_window::VirtualDisplay display_;
  ChildProcess terminal_; // ended before the server
};

// Where the 640 x 400 dots of the frame stand in the window: after its padding or border, the
// same all round (the frame in the terminal's first row and column).
bool Origin(const image::RgbImage& shot, int& x0, int& y0) {
  x0 = y0 = (shot.width - Width) / 2;
  return x0 >= 0 && x0 < 16 && y0 + Height <= shot.height;
}

// The window's dots where the machine has no text against the headless host's picture: the
// number that differ (and the first), once they all agree or after a while; -1 without a shot.
struct Comparison {
  int differ = -1, first_x = -1, first_y = -1;
  image::RgbImage shot;
};

TEST_P(TerminalImage, ThePictureIsTheHeadlessPictureDotForDot) {
  std::string game = dir_.File("game");
  std::filesystem::copy(DemoPlayDir, game, std::filesystem::copy_options::recursive);
  // The headless host's pictures and text of the title and the first question.
  std::ofstream(dir_.File("script"))
      << "run\npng " << dir_.File("title.png") << "\ntext " << dir_.File("title.txt")
      << "\ntap KP1\nrun\npng " << dir_.File("question.png") << "\ntext "
      << dir_.File("question.txt") << "\ntap ESC\nrun\ntap ESC\nrun\n";
  int status = 0;
  RunCommand("cd " + ShellQuote(game) + " && PC98_FRONTEND=headless PC98_SCRIPT=" +
                 ShellQuote(dir_.File("script")) + " " + ShellQuote(QuizProgram) + " 2>&1",
             status);
  ASSERT_EQ(status, 1);

  std::ofstream(dir_.File("run.sh"))
      << "cd " << ShellQuote(game) << " || exit 1\n"
      << "PC98_FRONTEND=terminal PC98_SCRIPT= PC98_TERMINAL_GRAPHICS= PC98_AMBIWIDTH=1 "
         "COLORTERM=truecolor exec "
      << ShellQuote(QuizProgram) << "\n";
  std::filesystem::create_directories(dir_.File("home"));
  ChildOptions options;
  options.argv = GetParam().argv(program_, dir_.Path().string(), dir_.File("run.sh"));
  options.set_env = {"DISPLAY=" + display_.Name(), "LC_ALL=C.UTF-8", "HOME=" + dir_.File("home"),
                     "KITTY_CONFIG_DIRECTORY=" + dir_.Path().string()};
  options.set_env.insert(options.set_env.end(), GetParam().env.begin(), GetParam().env.end());
  options.output = dir_.File("terminal.log");
  std::string error;
  ASSERT_TRUE(terminal_.Start(options, error)) << error;
  std::string window = Window();
  ASSERT_FALSE(window.empty()) << GetParam().program << " showed no window\n"
                               << testing_support::FileText(dir_.File("terminal.log"));

  // The cells must be 8 x 16 dots for a dot of the picture to be a pixel of the window.
  image::RgbImage first;
  for (int waited = 0; waited < 20000 && !Shot(window, first); waited += 200) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    window = Window();
  }
  int x0 = 0, y0 = 0;
  if (!Origin(first, x0, y0))
    GTEST_SKIP() << GetParam().program << "'s window here is " << first.width << " x "
                 << first.height << ", not 80 columns of 8 dots and a small border, so its dots "
                 << "are not the picture's one for one";

  auto compare = [&](const std::string& screen) {
    image::RgbImage want;
    std::string why;
    EXPECT_TRUE(image::ReadPng(dir_.File(screen + ".png"), want, &why)) << why;
    MachineScreen text = FromTextDump(testing_support::FileText(dir_.File(screen + ".txt")));
    Comparison c;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end && want.width == Width) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (!Shot(window, c.shot)) {
        window = Window(); // a terminal may put up its window anew once it has sized it
        continue;
      }
      int x0 = 0, y0 = 0;
      if (!Origin(c.shot, x0, y0)) {
        ADD_FAILURE() << "the window is " << c.shot.width << " x " << c.shot.height
                      << ", not 80 columns of 8 dots and a small border";
        break;
      }
      c.differ = 0;
      for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
          const MachineCell& cell = text[y / CellHeight][x / CellWidth];
          if (cell.width == 0 || cell.cp != U' ') continue;
          const std::uint8_t* w = &want.pixels[(static_cast<std::size_t>(y) * Width + x) * 3];
          const std::uint8_t* g =
              &c.shot.pixels[(static_cast<std::size_t>(y0 + y) * c.shot.width + x0 + x) * 3];
          // Sixel carries levels in percent: one step of it is allowed.
          if (std::abs(w[0] - g[0]) > 2 || std::abs(w[1] - g[1]) > 2 || std::abs(w[2] - g[2]) > 2) {
            if (c.differ++ == 0) c.first_x = x, c.first_y = y;
          }
        }
      if (c.differ == 0) break;
    }
    EXPECT_GE(c.differ, 0) << "no shot of the window";
    if (c.differ > 0) {
      std::string kept =
          (std::filesystem::temp_directory_path() /
           (std::string("terminal_image_") + GetParam().name + "_" + screen + ".png"))
              .string();
      image::WritePng(kept, c.shot.width, c.shot.height, c.shot.pixels.data());
      ADD_FAILURE() << screen << ": " << c.differ
                    << " dots differ from the headless picture, the first at " << c.first_x << ","
                    << c.first_y << "; the window is kept in " << kept;
    }
    return c.differ == 0;
  };
  ASSERT_TRUE(compare("title"));
  Key(window, "1");
  EXPECT_TRUE(compare("question"));
  Key(window, "Escape");
  Key(window, "Escape");
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalImage, testing::ValuesIn(Terminals),
                         [](const testing::TestParamInfo<ImageTerminal>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace testing_terminal
