// Streams as the MS-DOS run time gives them to a program: "rt" drops every 0x0D byte and ends
// the stream at the first 0x1A; "rb" and "wb" pass every byte. File names are DOS names: a
// backslash separates directories, a drive prefix is refused, and a name that does not exist
// as written is looked up case-blind, one path component at a time. Only a regular file opens
// for reading: a directory, a device or a FIFO does not, as DOS had none of them to read. A
// file opened for writing replaces the old one only when it is closed without a failed write.
#pragma once

namespace dos {

inline constexpr int Eof = -1;

struct FILE; // one of a fixed pool of open streams

FILE* fopen(const char* name, const char* mode);
int fclose(FILE* f);                    // 0, or Eof when a write failed: then nothing is replaced
int fcloseall();                        // every open stream; the count closed, or Eof on a failure
int fgetc(FILE* f);                     // 0 to 255, or Eof
int fputc(int c, FILE* f);              // c, or Eof on a failed write
char* fgets(char* buf, int n, FILE* f); // nullptr when nothing was read
int fscanf(FILE* f, const char* format, ...); // %d conversions and white space
int ferror(FILE* f);                          // nonzero once a read or write has failed

// Why the last fopen failed, for the host to tell the user after the program has ended;
// failed is false when the last fopen succeeded.
struct OpenFailure {
  bool failed = false;
  char name[260] = {};
  char reason[160] = {};
};
const OpenFailure& LastOpenFailure();

} // namespace dos
