// The machine's pending key events, ordered by time and, at one time, by the order they were
// posted. One first-in first-out run per distinct time, the runs in a tree by time: posting and
// taking the next event cost O(log t) for t distinct times pending, and a flood of events at
// one instant (a script of a million taps) costs O(1) an event.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

namespace pc98 {

struct KeyEvent {
  std::int64_t time_ms = 0;
  std::uint8_t code = 0;
  std::uint8_t errors = 0; // 8251 error bits delivered with the byte (tests)
  std::uint64_t order = 0; // ties at one time keep their posting order
};

class EventQueue {
public:
  bool Empty() const { return runs_.empty(); }
  const KeyEvent& Next() const { return runs_.begin()->second.front(); }
  // Whether the next event is due by `ms`: asked at every stand-in call, so it reads the
  // tree's first key and not the event itself.
  bool DueBy(std::int64_t ms) const { return !runs_.empty() && runs_.begin()->first <= ms; }
  void Push(const KeyEvent& ev) { runs_[ev.time_ms].push_back(ev); }
  KeyEvent Pop() {
    auto first = runs_.begin();
    KeyEvent ev = first->second.front();
    first->second.pop_front();
    if (first->second.empty()) runs_.erase(first);
    return ev;
  }

private:
  std::map<std::int64_t, std::deque<KeyEvent>> runs_;
};

} // namespace pc98
