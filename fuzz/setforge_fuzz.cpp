// Arbitrary bytes as a converter source, through the converter's own program: rows, pieces,
// the question file written, read back and listed. The question file and the listing are
// checked against what the rows of the source call for.
#include "common/question_file.h"
#include "dos/console.h"
#include "fuzz_support.h"
#include "setforge/setforge.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Standard output kept, keys always there.
class CaptureConsole : public dos::Console {
public:
  void Write(const char* bytes, int count) override { out.append(bytes, count); }
  void Clear() override { out.clear(); }
  int GetKey() override { return 0; }
  std::string out;
};

std::string ReadFile(const char* name) {
  std::string bytes;
  if (std::FILE* f = std::fopen(name, "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

// The rows the line read makes of the source as text mode delivers it: at most 127 bytes a
// row, a row ending after its line feed, at most 256 rows.
std::vector<std::string> Rows(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> rows;
  std::string row;
  for (std::size_t i = 0; i < size && data[i] != 0x1A && rows.size() < BufRows; ++i) {
    if (data[i] == 0x0D) continue;
    row += static_cast<char>(data[i]);
    if (data[i] == '\n' || row.size() == BufRowSize - 1) {
      rows.push_back(row);
      row.clear();
    }
  }
  if (!row.empty() && rows.size() < BufRows) rows.push_back(row);
  return rows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("set.txt", data, size);
  std::remove("set.q");
  CaptureConsole console;
  dos::SetConsole(&console);
  char program[] = "setforge", base[] = "set";
  char* args[] = {program, base, nullptr};
  int status = fuzz::RunProgram([&] { FUZZ_CHECK(SetforgeMain(2, args) == 0); });
  dos::SetConsole(nullptr);
  FUZZ_CHECK(status == 0);

  // Each row is written up to its line feed, which becomes the terminator; a row without one
  // goes out whole, its zero bytes as terminators. Every terminator ends a record, except the
  // ones that only pad the last row.
  std::vector<std::string> rows = Rows(data, size);
  std::string stored, listing;
  std::string record;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string row = rows[i];
    bool ended = row.back() == '\n';
    if (ended) row.pop_back();
    std::string plain = row;
    if (!ended) plain.resize(BufRowSize, '\0');
    for (char c : plain) stored += static_cast<char>(ScrambleByte(static_cast<std::uint8_t>(c)));
    if (ended) stored += static_cast<char>(Terminator);
    if (!ended && i + 1 == rows.size())
      while (!row.empty() && row.back() == '\0') row.pop_back();
    row += '\0';
    for (char c : row) {
      if (c != '\0') {
        record += c;
        continue;
      }
      listing += record + "\n";
      record.clear();
    }
  }
  FUZZ_CHECK(ReadFile("set.q") == stored);
  FUZZ_CHECK(console.out == listing + "Complete ! Strike any key...\n");
  return 0;
}
