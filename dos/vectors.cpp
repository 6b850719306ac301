// INT 21h AH 35h / 25h over the machine's vector table.
#include "dos/vectors.h"

#include "pc98/machine_access.h"

namespace dos {

pc98::InterruptHandler getvect(int number) {
  pc98::MachineAccess m(pc98::CurrentMachine());
  return m->vectors[number & 0xFF];
}

void setvect(int number, pc98::InterruptHandler handler) {
  pc98::MachineAccess m(pc98::CurrentMachine());
  m->vectors[number & 0xFF] = handler;
}

} // namespace dos
