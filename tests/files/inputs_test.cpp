// Every file a program reads, made something no file of its kind can be: a device that never
// ends, a file of gigabytes, a FIFO nobody writes. Each program ends with a message that says
// what is wrong, in bounded memory, and none of them waits for ever.
#include "files/programs.h"
#include "files/targets.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zlib.h>

namespace files_test {
namespace {

namespace fs = std::filesystem;

enum class Kind { ZeroDevice, HugeFile, Fifo, HugePngHeader };

void Chunk(std::string& png, const char* type, const std::string& data) {
  std::string body = std::string(type, 4) + data;
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  png += be32(static_cast<std::uint32_t>(data.size())) + body;
  png += be32(static_cast<std::uint32_t>(
      ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Puts the bad input at `path`. Empty, or why it cannot be made here.
std::string MakeBadInput(Kind kind, const fs::path& path) {
  fs::remove(path);
  switch (kind) {
  case Kind::ZeroDevice: {
    // A private node of the zero device beside the input, and the input a link to it.
    const fs::path node = path.parent_path() / ".zero";
    if (!fs::exists(node) && ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0)
      return "making a device node needs root (mknod -m 666 NAME c 1 5)";
    fs::create_symlink(node, path);
    return {};
  }
  case Kind::HugeFile: {
    // Sparse: four gigabytes of zeros that take no room on the disk.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && ::ftruncate(fd, off_t{4} << 30) == 0;
    if (fd >= 0) ::close(fd);
    return ok ? "" : "this file system cannot hold a sparse file of 4 GiB";
  }
  case Kind::Fifo:
    return ::mkfifo(path.c_str(), 0644) == 0 ? "" : "mkfifo failed";
  case Kind::HugePngHeader: {
    // A valid header for 16384 x 16384 RGB pixels, 768 MiB once decoded, and hardly any data.
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", std::string("\0\0\x40\0\0\0\x40\0\x08\x02\0\0\0", 13));
    Chunk(png, "IDAT", std::string("\x78\x9c\x03\0\0\0\0\x01", 8));
    Chunk(png, "IEND", "");
    WriteAll(path.string(), png);
    return {};
  }
  }
  return "?";
}

struct Reader {
  const char* name;
  std::vector<Kind> kinds;
  const char* input; // the name the bad input takes, in the scratch directory or the game's
  bool in_game;      // the input is one of the game's files
  Command (*command)(const Inputs& in, const fs::path& input);
  // What the message says, for each kind in order.
  std::vector<const char*> says;
  long address_space_kb = 1500000; // what the program may take (ulimit -v)
};

Command Headless(const Inputs& in, const std::string& script_text) {
  std::string script = (in.dir / "run.script").string();
  WriteAll(script, script_text);
  return {{QUIZ_PROGRAM}, in.game.string(), {"PC98_SCRIPT=" + script}};
}

const Reader Readers[] = {
    {"SetkitCheck",
     {Kind::ZeroDevice, Kind::HugeFile},
     "bad.q",
     false,
     [](const Inputs& in, const fs::path& input) {
       return Command{{SETKIT_PROGRAM, "check", input.string()}, in.dir};
     },
     {"too large for a question set: more than 1 MiB", "too large for a question set"}},
    {"SetkitImport",
     {Kind::ZeroDevice, Kind::HugeFile},
     "bad.txt",
     false,
     [](const Inputs& in, const fs::path& input) {
       return Command{{SETKIT_PROGRAM, "import", input.string(), (in.dir / "out.txt").string()},
                      in.dir};
     },
     {"too large for a question set", "too large for a question set"}},
    {"SetkitExport",
     {Kind::ZeroDevice, Kind::HugeFile},
     "bad.q",
     false,
     [](const Inputs& in, const fs::path& input) {
       return Command{{SETKIT_PROGRAM, "export", input.string(), (in.dir / "out.txt").string()},
                      in.dir};
     },
     {"too large for a question set", "too large for a question set"}},
    {"SetkitPreview",
     {Kind::ZeroDevice, Kind::HugeFile},
     "bad.q",
     false,
     [](const Inputs& in, const fs::path& input) {
       return Command{{SETKIT_PROGRAM, "preview", "--quiz", QUIZ_PROGRAM, "--pictures",
                       in.game.string(), input.string(), (in.dir / "shots").string()},
                      in.dir};
     },
     {"too large for a question set", "too large for a question set"}},
    {"Gt3convFromPng",
     {Kind::ZeroDevice, Kind::HugeFile},
     "bad.png",
     false,
     [](const Inputs& in, const fs::path& input) {
       return Command{{GT3CONV_PROGRAM, input.string(), (in.dir / "out.gt3").string()}, in.dir};
     },
     {"not a readable PNG", "not a readable PNG"}},
    {"Gt3convFromPngOfAHugeSize",
     {Kind::HugePngHeader},
     "huge.png",
     false,
     [](const Inputs& in, const fs::path& input) {
       return Command{{GT3CONV_PROGRAM, input.string(), (in.dir / "out.gt3").string()}, in.dir};
     },
     {"the picture is 16384 x 16384 pixels; it must be 272 x 400"},
     // Far less than the decoded picture: the size is refused from the header alone.
     200000},
    {"Gt3convFromGt3",
     {Kind::ZeroDevice, Kind::HugeFile},
     "bad.gt3",
     false,
     [](const Inputs& in, const fs::path& input) {
       return Command{{GT3CONV_PROGRAM, input.string(), (in.dir / "out.png").string()}, in.dir};
     },
     {"too large for a .gt3 picture: more than 256 KiB", "too large for a .gt3 picture"}},
    {"HeadlessScript",
     {Kind::ZeroDevice, Kind::HugeFile},
     "bad.script",
     false,
     [](const Inputs& in, const fs::path& input) {
       return Command{{QUIZ_PROGRAM}, in.game.string(), {"PC98_SCRIPT=" + input.string()}};
     },
     {"too large for a script: more than 16 MiB", "too large for a script"}},
    {"Catalog",
     {Kind::ZeroDevice, Kind::Fifo},
     "quiz.cfg",
     true,
     [](const Inputs& in, const fs::path&) { return Headless(in, "run\n"); },
     {"cannot open quiz.cfg: it is a device, not a file",
      "cannot open quiz.cfg: it is a FIFO, not a file"}},
    {"QuestionFile",
     {Kind::ZeroDevice, Kind::Fifo},
     "set.q",
     true,
     [](const Inputs& in, const fs::path&) { return Headless(in, "run\n"); },
     {"cannot open set.q: it is a device, not a file",
      "cannot open set.q: it is a FIFO, not a file"}},
    {"Picture",
     {Kind::ZeroDevice, Kind::Fifo},
     "quiz1.gt3",
     true,
     [](const Inputs& in, const fs::path&) { return Headless(in, "run\ntap KP1\nrun\n"); },
     {"cannot open quiz1.gt3: it is a device, not a file",
      "cannot open quiz1.gt3: it is a FIFO, not a file"}},
    {"ConverterSource",
     {Kind::ZeroDevice, Kind::Fifo},
     "bad.txt",
     false,
     [](const Inputs& in, const fs::path&) {
       return Command{{SETFORGE_PROGRAM, "bad"}, in.dir};
     },
     {"setforge: bad.txt: it is a device, not a file",
      "setforge: bad.txt: it is a FIFO, not a file"}},
    {"Font",
     {Kind::ZeroDevice, Kind::Fifo},
     "fonts/shnm8x16r.pcf.gz",
     false,
     [](const Inputs& in, const fs::path& input) {
       Command c = Headless(in, "run\npng shot.png\n");
       c.env.push_back("PC98_FONT_DIR=" + input.parent_path().string());
       return c;
     },
     {"is a device, not a font file", "is a FIFO, not a font file"}},
};

class ReaderOfBadInput : public ::testing::TestWithParam<Reader> {};

TEST_P(ReaderOfBadInput, EndsWithAMessage) {
  std::string why;
  if (!ProgramsBuilt(why)) GTEST_SKIP() << why;
  const Reader& reader = GetParam();
  for (std::size_t k = 0; k < reader.kinds.size(); ++k) {
    SCOPED_TRACE(reader.says[k]);
    testing_support::TempDir scratch;
    Inputs in;
    MakeInputs(in, scratch.Path() / "in");
    const fs::path input = (reader.in_game ? in.game : in.dir) / reader.input;
    fs::create_directories(input.parent_path());
    std::string cannot = MakeBadInput(reader.kinds[k], input);
    if (!cannot.empty()) {
      std::cout << "skipped: " << cannot << "\n";
      continue;
    }
    RunOptions options;
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer's shadow memory needs more address space than this; its builds run
    // without the limit.
    options.address_space_kb = reader.address_space_kb;
#endif
    Outcome o = RunCommand(reader.command(in, input), scratch.Path(), options);
    EXPECT_FALSE(o.hung) << "it did not end";
    EXPECT_GT(o.status, 0);
    EXPECT_LT(o.status, 128) << "ended by a signal: " << o.err;
    EXPECT_NE((o.out + o.err).find(reader.says[k]), std::string::npos) << o.out << o.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderOfBadInput, ::testing::ValuesIn(Readers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace files_test
