#include "setforge/setforge.h"

#include "common/question_file.h"
#include "dos/console.h"
#include "dos/stdio.h"

#include <cstring>

char Buf[BufRows][BufRowSize];

// The bytes of the question file as they were written: the read-back takes them from here, so
// the listing shows what this run wrote, also into a device or a pipe that cannot be read
// again, and never the records of another run that replaced the file meanwhile.
static std::uint8_t Written[BufRows * BufRowSize];
static int WrittenCount;

namespace {

[[noreturn]] void Fail(const char* message) {
  dos::printf("%s", message);
  dos::exit(1);
}

} // namespace

int SetforgeMain(int argc, char** argv) {
  dos::FILE* in;
  dos::FILE* out;
  char fsrc[64], fdst[64];
  const char* srcext = ".txt";
  const char* dstext = ".q";
  int counter = 0;

  // The rows start empty, as at program start, also when the converter runs again in one
  // process.
  std::memset(Buf, 0, sizeof Buf);
  if (argc < 2) Usage();
  dos::clrscr();
  // The limit is in bytes, as the name buffers count them: a UTF-8 kanji takes three.
  if (std::strlen(argv[1]) > MaxBaseName) Fail("file name too long: at most 59 bytes");

  std::strcpy(fsrc, argv[1]);
  std::strcat(fsrc, srcext);
  if ((in = dos::fopen(fsrc, "rt")) == nullptr) Fail("file open error");
  counter = ReadRows(in);
  // A source that could not be read to its end must not pass for a shorter set, nor replace
  // the question file made from it before.
  bool read = dos::ferror(in) == 0;
  dos::fclose(in);
  if (!read) Fail("file read error");

  std::strcpy(fdst, argv[1]);
  std::strcat(fdst, dstext);
  if ((out = dos::fopen(fdst, "wb")) == nullptr) Fail("file open error");
  int records = CountRecords(counter);
  bool written = WriteRecords(out, counter);
  // A failed write must not pass for a finished set; the old file, if any, is still there.
  if (dos::fclose(out) != 0 || !written) Fail("file write error");

  // Records beyond Buf's rows (only a source with zero bytes makes them) are listed a rowful
  // at a time.
  int listed = 0, at = 0;
  for (; records - listed > BufRows; listed += BufRows) {
    ReadBack(at, BufRows);
    ListRecords(BufRows);
  }
  ReadBack(at, records - listed);
  ListRecords(records - listed);

  dos::printf("Complete ! Strike any key...\n");
  dos::getch();
  return 0;
}

void Usage() {
  dos::clrscr();
  dos::printf("Text to Question converter 1.00 (C) The Palisander developers\n");
  dos::printf("\nUsage : >setforge FILE-NAME[return]\n");
  dos::getch();
  dos::exit(1);
}

int ReadRows(dos::FILE* in) {
  int i = 0;
  while (i < BufRows && dos::fgets(Buf[i], BufRowSize, in) != nullptr) ++i;
  return i;
}

static bool Put(std::uint8_t b, dos::FILE* out) {
  if (WrittenCount < static_cast<int>(sizeof Written)) Written[WrittenCount++] = b;
  return dos::fputc(b, out) != dos::Eof;
}

bool WriteRecords(dos::FILE* out, int counter) {
  WrittenCount = 0;
  std::uint8_t stored[BufRowSize];
  for (int i = 0; i < counter; ++i) {
    int n = ForgeRow(Buf[i], stored);
    for (int j = 0; j < n; ++j)
      if (!Put(stored[j], out)) return false;
  }
  return true;
}

int CountRecords(int counter) {
  // One record per terminator written, except those that only pad a last line without line
  // end out to the row's 128 bytes: the read-back leaves them, as the game does. A zero byte
  // inside a line ends a record there, so such a line counts as more than one.
  int records = 0;
  for (int i = 0; i < counter; ++i) {
    const char* row = Buf[i];
    const void* lf = std::memchr(row, '\n', BufRowSize);
    int end = lf ? static_cast<int>(static_cast<const char*>(lf) - row) : BufRowSize;
    if (!lf && i == counter - 1) {
      while (end > 0 && row[end - 1] == 0) --end;
      ++records; // the last record, ended by the first padding zero
    } else if (lf) {
      ++records; // ended by the line feed's terminator
    }
    for (int j = 0; j < end; ++j) records += row[j] == 0;
  }
  return records;
}

void ReadBack(int& at, int count) {
  for (int i = 0; i < count; ++i) ReadField(Written, WrittenCount, at, Buf[i], BufRowSize);
}

void ListRecords(int count) {
  // Bounded by the row: a record the file was changed to hold past 127 bytes stays in it.
  for (int i = 0; i < count; ++i) dos::printf("%.*s\n", BufRowSize, Buf[i]);
}
