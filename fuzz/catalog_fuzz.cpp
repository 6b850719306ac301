// Arbitrary bytes as "quiz.cfg": names of files that exist (complete, short, empty, with
// overlong records, in a directory, in another case) and of files that do not, blank and long
// lines, 0x1A, zero bytes; read by the game at start-up and shown on its title menu.
#include "common/question_file.h"
#include "fuzz_support.h"
#include "game_state.h"
#include "quiz/catalog.h"
#include "quiz/keyboard.h"
#include "quiz/quiz_main.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// A question file of `records` records, each `length` bytes of one letter (stored scrambled).
std::string Records(int records, int length, std::uint8_t letter) {
  std::string s;
  for (int i = 0; i < records; ++i) {
    s.append(static_cast<std::size_t>(length), static_cast<char>(ScrambleByte(letter)));
    s += static_cast<char>(Terminator);
  }
  return s;
}

// The names a catalog line becomes, as the game reads it: 0x0D dropped, the end at 0x1A, cut at
// line feeds. A name that starts at the root or climbs out with ".." would reach the host's own
// files (a device could block the run), so such catalogs are not tried.
bool StaysInScratchDir(const std::uint8_t* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size && data[i] != 0x1A; ++i)
    if (data[i] != 0x0D) text += static_cast<char>(data[i]);
  if (text.find("..") != std::string::npos) return false;
  for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    if (text[at] == '/' || text[at] == '\\') return false;
    if (text.find('\n', at) == std::string::npos) break;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  fuzz::WriteFile("a.q", Records(252, 20, 'a'));
  fuzz::WriteFile("B.Q", Records(252, 70, 'b')); // every record longer than its field
  fuzz::WriteFile("short.q", Records(1, 10, 's'));
  fuzz::WriteFile("empty.q", "");
  mkdir("sub", 0777);
  fuzz::WriteFile("sub/c.q", Records(2, 64, 'c'));
  fuzz::WriteFile(std::string(63, 'n').c_str(), Records(3, 51, 'n'));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!StaysInScratchDir(data, size)) return -1; // not kept in the corpus
  fuzz::WriteFile("quiz.cfg", data, size);
  fuzz::ResetGame();
  fuzz::GuestMachine guest;
  guest.Tap(KeyEsc, 10); // leaves the title menu once it is up
  FUZZ_CHECK(fuzz::RunProgram(QuizMain) == 1);
  FUZZ_CHECK(SetCount >= 0 && SetCount <= MaxSets);
  for (int i = 0; i < MaxSets; ++i) FUZZ_CHECK(std::memchr(SetFiles[i], 0, SetFileSize));
  guest.CheckScreen();
  return 0;
}
