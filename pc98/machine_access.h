// The way in to the machine's emulated state for the machine's in-house software (the console
// library, the DOS console) and for tests: a MachineAccess holds the machine's lock for as long
// as it lives. Made by a stand-in call, it first lets the machine deliver what is due, as every
// call does, so no call repeats that preamble. Hold none while making another stand-in call.
#pragma once

#include "pc98/machine.h"
#include "pc98/machine_impl.h"
#include "pc98/machine_state.h"
#include "pc98/thread_annotations.h"

namespace pc98 {

class SCOPED_CAPABILITY MachineAccess {
public:
  enum class Entry : std::uint8_t {
    Call, // a stand-in call: due events are delivered first; counts as activity
    Look, // a call that only looks (a key wait): delivers, but is no activity
    Host, // the host or a test setting up: nothing is delivered
  };

  explicit MachineAccess(Machine& m, Entry entry = Entry::Call) ACQUIRE(m.impl_->mutex);
  ~MachineAccess() RELEASE();
  MachineAccess(const MachineAccess&) = delete;
  MachineAccess& operator=(const MachineAccess&) = delete;

  MachineState& operator*() { return state_; }
  MachineState* operator->() { return &state_; }

  // The screen shows something new: a front-end waiting for a change wakes up.
  void Changed() { ++state_.screen_version; }

  // The rows text output may use: row 25 belongs to the function-key line while it is shown.
  int LastTextRow() const { return TextRows - 1 - state_.reserved_rows; }

private:
  Machine::Impl& impl_;
  Lock lock_;
  MachineState& state_;
};

} // namespace pc98
