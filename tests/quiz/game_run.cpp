/*
 * Prepares a scratch directory, runs the converter and the game in it as separate processes
 * through the shell, and turns the files they leave into values a test can compare. The
 * constructor makes the directory, and every file name is taken relative to it. Input files must
 * be written before Play, and dumps read after it, because they exist only once the script has
 * written them. Each Play replaces the script, the captured output and the error text, but other
 * files stay for the next run. Most failures are recorded without stopping the test, so the
 * readers still return something usable.
 */
#include "game_run.h"

#include "quiz/graphics.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace game_run {

namespace {

// A file that cannot be opened gives an empty string. Text then reports the wrong number of rows,
// and State returns a Null value.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// For paths and names in shell commands. The text must hold no single quote itself, as that would
// end the quoting.
std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// Recursive descent over one text, with i as the only position: each method starts at i and leaves
// it just past what it read. The text is held by reference and must outlive the reader.
struct JsonReader {
  const std::string& t;
  std::size_t i = 0;
  void Space() {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
  }
  std::string Str() {
    std::string out;
    ++i; // opening quote
    while (i < t.size() && t[i] != '"') {
      if (t[i] == '\\' && i + 1 < t.size()) {
        char e = t[++i];
        if (e == 'u' && i + 4 < t.size()) {
          // Writes the code as one to three UTF-8 bytes: 6B63h becomes E6 AD A3. Adding 4 leaves i
          // on the last hex digit, and the common step below moves past it.
          unsigned cp = std::stoul(t.substr(i + 1, 4), nullptr, 16);
          i += 4;
          if (cp < 0x80)
            out += static_cast<char>(cp);
          else if (cp < 0x800)
            out += static_cast<char>(0xC0 | cp >> 6), out += static_cast<char>(0x80 | (cp & 0x3F));
          else
            out += static_cast<char>(0xE0 | cp >> 12),
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        }
        ++i;
      } else {
        out += t[i++];
      }
    }
    ++i;
    return out;
  }
  Json Value() {
    Space();
    Json v;
    if (i >= t.size()) return v;
    char c = t[i];
    if (c == '{') {
      v.kind = Json::Object;
      ++i;
      for (;;) {
        Space();
        if (i >= t.size() || t[i] == '}') break;
        // Commas are skipped like blanks, so an empty object and the end of a full one leave the
        // loop the same way.
        if (t[i] == ',') {
          ++i;
          continue;
        }
        std::string key = Str();
        Space();
        ++i; // colon
        v.fields[key] = Value();
      }
      ++i;
    } else if (c == '[') {
      v.kind = Json::Array;
      ++i;
      for (;;) {
        Space();
        if (i >= t.size() || t[i] == ']') break;
        if (t[i] == ',') {
          ++i;
          continue;
        }
        v.items.push_back(Value());
      }
      ++i;
    } else if (c == '"') {
      v.kind = Json::String;
      v.s = Str();
    } else if (t.compare(i, 4, "true") == 0) {
      v.kind = Json::Bool, v.b = true, i += 4;
    } else if (t.compare(i, 5, "false") == 0) {
      v.kind = Json::Bool, i += 5;
    } else if (t.compare(i, 4, "null") == 0) {
      i += 4;
    } else {
      v.kind = Json::Number;
      std::size_t used = 0;
      // Whatever matched nothing above is taken as a number; stod throws if it is none. Its count
      // of used characters moves i to the end of the number.
      v.n = std::stod(t.substr(i), &used);
      i += used;
    }
    return v;
  }
};

} // namespace

std::string Sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  // Two bytes for each input byte are more than the conversion needs. iconv lowers out_left as it
  // writes, so the difference at the end is the length of the result.
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  char* o = out.data();
  std::size_t in_left = utf8.size(), out_left = out.size();
  iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

// Counts only the first byte of each character; the bytes 80h to BFh that continue one add
// nothing. "第1問" has 7 bytes and gives 2 + 1 + 2 = 5.
int Columns(const std::string& utf8) {
  int columns = 0;
  for (unsigned char c : utf8)
    if (c < 0x80)
      ++columns;
    else if (c >= 0xC0)
      columns += 2;
  return columns;
}

// Pads by columns, not bytes: "第1問" gets 37 spaces. The text may take 42 columns at most, since a
// negative count would become a huge length.
std::string Framed(const std::string& inside) {
  return "\xe2\x94\x82" + inside + std::string(42 - Columns(inside), ' ') + "\xe2\x94\x82";
}

SetText::SetText() {
  for (int k = 1; k <= 50; ++k) {
    std::string n = std::to_string(k);
    questions.push_back({"Question " + n, "alpha " + n, "beta " + n, "gamma " + n, "1"});
  }
}

std::vector<std::string> SetText::Lines() const {
  std::vector<std::string> lines = {title, note};
  for (const Question& q : questions)
    for (const std::string* s : {&q.text, &q.choice1, &q.choice2, &q.choice3, &q.answer})
      lines.push_back(*s);
  return lines;
}

const Json& Json::operator[](const std::string& key) const {
  // A missing key gives this shared Null value, so lookups can be chained without a check; it
  // reads as false, 0 or empty text.
  static const Json none;
  auto it = fields.find(key);
  return it == fields.end() ? none : it->second;
}

const Json& Json::operator[](std::size_t i) const {
  static const Json none;
  return i < items.size() ? items[i] : none;
}

Json Json::Parse(const std::string& text) {
  JsonReader r{text};
  return r.Value();
}

GameRun::GameRun() {
  std::string tmpl = ::testing::TempDir() + "quiz-run-XXXXXX";
  // mkdtemp fills in the name in place. dir_ is set only on success, and the destructor removes
  // nothing while it is empty.
  if (mkdtemp(tmpl.data()) != nullptr) dir_ = tmpl;
  EXPECT_FALSE(dir_.empty()) << "no scratch directory";
}

GameRun::~GameRun() {
  if (!dir_.empty() && std::getenv("PALISANDER_KEEP_RUNS") == nullptr)
    std::system(("rm -rf " + Quoted(dir_)).c_str());
}

void GameRun::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(PathOf(name), std::ios::binary);
  out << bytes;
}

void GameRun::Remove(const std::string& name) const {
  std::remove(PathOf(name).c_str());
}

// setforge may end with any exit status; what counts is that it ended normally and left a readable
// .q file. Its input is /dev/null, so it cannot wait for a key.
void GameRun::Forge(const std::string& base, const std::vector<std::string>& lines,
                    const std::string& eol) const {
  std::string text;
  for (const std::string& line : lines) text += Sjis(line) + eol;
  WriteFile(base + ".txt", text);
  std::string command = "cd " + Quoted(dir_) + " && " PALISANDER_BINARY_DIR "/host/apps/setforge " +
                        Quoted(base) + " </dev/null >/dev/null 2>&1";
  int rc = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(rc)) << "setforge " << base;
  EXPECT_EQ(access(PathOf(base + ".q").c_str(), R_OK), 0) << "setforge wrote no " << base << ".q";
}

void GameRun::Catalog(const std::vector<std::string>& names, const std::string& eol) const {
  std::string text;
  for (const std::string& name : names) text += name + eol;
  WriteFile("quiz.cfg", text);
}

void GameRun::Pictures() const {
  for (int n = 1; n <= 4; ++n) {
    std::string bytes = "272 400";
    for (int plane = 0; plane < 4; ++plane)
      bytes += std::string(34 * 400, (PictureIndex[n - 1] >> plane) & 1 ? '\xff' : '\0');
    WriteFile("quiz" + std::to_string(n) + ".gt3", bytes);
  }
}

// env stands behind the two fixed settings, so it can also override them. The result is -1 if the
// shell did not end normally.
int GameRun::Play(const std::string& script, const std::string& env) {
  WriteFile("script.txt", script);
  std::string command =
      "cd " + Quoted(dir_) + " && PC98_FRONTEND=headless PC98_SCRIPT=script.txt " + env +
      " " PALISANDER_BINARY_DIR "/host/apps/quiz </dev/null >stdout.txt 2>stderr.txt";
  int rc = std::system(command.c_str());
  errors_ = ReadAll(PathOf("stderr.txt"));
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string GameRun::Contents(const std::string& name) const {
  return ReadAll(PathOf(name));
}

std::vector<std::string> GameRun::Text(const std::string& name) const {
  std::vector<std::string> rows;
  std::istringstream in(ReadAll(PathOf(name)));
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  EXPECT_EQ(rows.size(), 25u) << name;
  // Always 25 rows, so that a test can index them even after a short dump.
  rows.resize(25);
  return rows;
}

Json GameRun::State(const std::string& name) const {
  return Json::Parse(ReadAll(PathOf(name)));
}

image::RgbImage GameRun::Png(const std::string& name) const {
  image::RgbImage image;
  std::string error;
  EXPECT_TRUE(image::ReadPng(PathOf(name), image, &error)) << error;
  return image;
}

int GameRun::PaletteIndexAt(const image::RgbImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return -1;
  const std::uint8_t* px = &image.pixels[(y * image.width + x) * 3];
  // The table holds green, red, blue in levels 0 to 15, the image red, green, blue in bytes; 17
  // maps 15 to 255. If two entries have the same colour, the first is returned.
  for (int i = 0; i < 16; ++i)
    if (px[0] == PaletteTable[i][1] * 17 && px[1] == PaletteTable[i][0] * 17 &&
        px[2] == PaletteTable[i][2] * 17)
      return i;
  return -1;
}

std::string Answers(const std::string& keys) {
  std::string script;
  for (char k : keys) script += std::string("tap KP") + k + "\nrun\n";
  return script;
}

} // namespace game_run
