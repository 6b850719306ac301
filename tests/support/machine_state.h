// The machine's emulated state as a test reads and sets it: held through a MachineAccess for
// one full expression (or the scope of a named one), with nothing delivered on the way in.
// Make no stand-in call in the same expression: the machine's lock is not recursive.
#pragma once

#include "pc98/machine_access.h"

namespace testing_support {

inline pc98::MachineAccess State(const pc98::Machine& m) {
  return pc98::MachineAccess(const_cast<pc98::Machine&>(m), pc98::MachineAccess::Entry::Host);
}

} // namespace testing_support
