// INT 21h AH 35h / 25h over the machine's vector table.
#include "dos/vectors.h"

namespace dos {

pc98::InterruptHandler getvect(int number) {
  pc98::Machine& m = pc98::CurrentMachine();
  m.Touch();
  std::lock_guard<std::mutex> lock(m.Mutex());
  return m.vectors[number & 0xFF];
}

void setvect(int number, pc98::InterruptHandler handler) {
  pc98::Machine& m = pc98::CurrentMachine();
  m.Touch();
  std::lock_guard<std::mutex> lock(m.Mutex());
  m.vectors[number & 0xFF] = handler;
}

} // namespace dos
