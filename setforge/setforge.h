// The text-to-question converter: every line of FILE-NAME.txt becomes one scrambled record of
// FILE-NAME.q; the bytes written are then read back and listed for checking.
#pragma once

#include "common/forge_row.h"

namespace dos {
struct FILE;
}

inline constexpr int BufRows = ForgeRows;
inline constexpr int BufRowSize = ForgeRowSize;
inline constexpr int MaxBaseName = 59; // the argument, so that ".txt" and the end fit 64 bytes

extern char Buf[BufRows][BufRowSize];

// The program: argument check, conversion, listing, key wait. Returns 0 after a completed
// conversion; every failure ends through dos::exit(1).
int SetforgeMain(int argc, char** argv);
[[noreturn]] void Usage();

// The conversion's steps, in the order the program runs them.
int ReadRows(dos::FILE* in);                    // source lines into Buf; the rows filled
bool WriteRecords(dos::FILE* out, int counter); // false when a write failed
int CountRecords(int counter);                  // records the written file holds
// The next `count` records of what WriteRecords wrote, from byte `at` on, into Buf's first rows.
void ReadBack(int& at, int count);
void ListRecords(int count);
