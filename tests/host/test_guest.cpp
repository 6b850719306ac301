/*
 * Guest programs that give the host's tests something to show, wait for, interrupt or end. The
 * main one draws a text and graphics screen, waits for a key, then swaps in its own keyboard
 * handler during a delay and prints what it caught. The handler and the printing share one record
 * array and its count. The others loop without end or finish with an error status.
 */
#include "test_guest.h"

#include "dos/console.h"
#include "dos/stdio.h"
#include "dos/vectors.h"
#include "pc98/conio.h"
#include "pc98/machine.h"

namespace test_guest {

std::atomic<int> Starts{0};

namespace {

struct KeyRecord {
  long long at_ms;
  unsigned code;
};
KeyRecord Records[32];
int RecordCount = 0;

// Runs as the keyboard interrupt handler. Bytes after the 32nd are read but not stored, which
// keeps the array within bounds. Without the end of interrupt the controller would hold back
// further keyboard interrupts.
void Recorder() {
  unsigned code = pc98::inp(0x41);
  if (RecordCount < 32) Records[RecordCount++] = {(long long)pc98::CurrentMachine().NowMs(), code};
  pc98::outp(0x00, 0x20); // end of interrupt
}

void FillBlue() {
  pc98::Regs regs;
  regs.ah = 0x42;
  regs.ch = 0xC0;
  pc98::int86(0x18, regs);
  pc98::outp(0x6A, 0x01);
  // The colour number is written first, as it selects the entry that the three writes after it
  // change. All entries but 1 become black.
  for (int i = 0; i < 16; ++i) {
    pc98::outp(0xA8, static_cast<std::uint8_t>(i));
    pc98::outp(0xAA, 0);
    pc98::outp(0xAC, 0);
    pc98::outp(0xAE, i == 1 ? 15 : 0);
  }
  // The top half of the screen in colour 1: plane B only.
  pc98::FarPtr plane{0xA800, 0};
  for (int i = 0; i < 16000; ++i) plane[i] = 0xFF;
  regs.ah = 0x40;
  pc98::int86(0x18, regs);
}

} // namespace

void Screens() {
  ++Starts;
  // The count outlives a run, so a second start in the same process would otherwise print the
  // first run's keys.
  RecordCount = 0;
  SetTextMode(0);
  FillBlue();
  gotoxy(1, 1);
  ConPuts("Screen 1");
  gotoxy(1, 2);
  SetTextAttr(0x06);                            // yellow
  ConPuts("\x82\xa9\x82\xc8 \x8a\xbf\x8e\x9a"); // kana and kanji
  gotoxy(1, 3);
  SetTextAttr(0x05);                           // cyan
  ConPuts("\x86\xae\x86\xa2\x86\xa2\x86\xb2"); // a frame's top edge
  int key = dos::getch();

  clrscr();
  gotoxy(1, 1);
  ConPrintf("key %02X", key);
  gotoxy(1, 2);
  ConPrintf("delay start @%lld", (long long)pc98::CurrentMachine().NowMs());
  pc98::InterruptHandler saved = dos::getvect(0x09);
  dos::setvect(0x09, &Recorder);
  Delay(1000);
  // The old handler has to be back before the next key wait, because the recorder keeps keys to
  // itself.
  dos::setvect(0x09, saved);
  gotoxy(1, 3);
  ConPrintf("delay end @%lld", (long long)pc98::CurrentMachine().NowMs());
  gotoxy(1, 4);
  ConPuts("keys:");
  for (int i = 0; i < RecordCount; ++i) ConPrintf(" %02X@%lld", Records[i].code, Records[i].at_ms);
  key = dos::getch();
  dos::exit(key == 0x1B ? 7 : 0);
}

void Busy() {
  ++Starts;
  for (;;) Delay(10);
}

void Spin() {
  ++Starts;
  for (;;) pc98::inp(0x43);
}

void MissingFile() {
  ++Starts;
  dos::FILE* f = dos::fopen("NOSUCH.CFG", "rt");
  if (f) dos::exit(0);
  dos::printf("no NOSUCH.CFG\r\n");
  dos::exit(1);
}

} // namespace test_guest
