// Runs the real quiz program headless in a directory of its own, with question files made by
// the real setforge, and reads back what the script dumped. One process a run, so the game
// starts from its load state every time, as it would on the machine.
#pragma once

#include "image/png_file.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game_run {

// Text as the game stores it: UTF-8 in the test, Shift-JIS in the files.
std::string Sjis(const std::string& utf8);
// Columns a UTF-8 text takes on the PC-98 screen (ASCII one, the rest two).
int Columns(const std::string& utf8);
// A row of the play screen: the frame's sides around the 42 columns of the question window.
std::string Framed(const std::string& inside);

struct Question {
  std::string text, choice1, choice2, choice3, answer;
};

// A set of 50 questions "Question k" with choices "alpha k", "beta k", "gamma k" and the
// answer "1"; change what a case needs.
struct SetText {
  std::string title = "Sample set";
  std::string note = "Fifty plain questions";
  std::vector<Question> questions;
  SetText();
  // The source lines in record order (UTF-8, converted on writing).
  std::vector<std::string> Lines() const;
};

// A tiny JSON reader for the state dumps.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool b = false;
  double n = 0;
  std::string s;
  std::vector<Json> items;
  std::map<std::string, Json> fields;
  const Json& operator[](const std::string& key) const;
  const Json& operator[](std::size_t i) const;
  int Int() const { return static_cast<int>(n); }
  bool operator==(const Json&) const = default;
  static Json Parse(const std::string& text);
};

class GameRun {
public:
  GameRun();
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  void Remove(const std::string& name) const;
  // Writes base.txt (Shift-JIS, lines ended by eol) and converts it with setforge into base.q.
  void Forge(const std::string& base, const std::vector<std::string>& lines,
             const std::string& eol = "\r\n") const;
  void Forge(const std::string& base, const SetText& set) const { Forge(base, set.Lines()); }
  void Catalog(const std::vector<std::string>& names, const std::string& eol = "\r\n") const;
  // quiz1.gt3 to quiz4.gt3, each a solid colour: palette entries PictureIndex[n - 1].
  void Pictures() const;
  static constexpr int PictureIndex[4] = {2, 4, 10, 12};

  // Runs quiz on the script, with `env` (NAME=value ...) before it; returns its exit status.
  int Play(const std::string& script, const std::string& env = "");
  const std::string& Errors() const { return errors_; }

  std::string Contents(const std::string& name) const;
  std::vector<std::string> Text(const std::string& name) const; // 25 rows
  Json State(const std::string& name) const;
  image::RgbImage Png(const std::string& name) const;
  // The palette entry a pixel of a png dump shows, by the game's palette; -1 if none.
  static int PaletteIndexAt(const image::RgbImage& image, int x, int y);

private:
  std::string dir_;
  std::string errors_;
};

// Script lines that answer questions: one keypad key a question, each followed by run.
std::string Answers(const std::string& keys); // e.g. "1112" -> tap KP1, KP1, KP1, KP2

} // namespace game_run
