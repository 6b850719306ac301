#include "files/pending_temps.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace files {
namespace {

constexpr int SlotCount = 16;
enum SlotState : int { Free, Filling, Armed };

struct Slot {
  std::atomic<int> state{Free};
  char path[PATH_MAX] = {};
};
Slot slots[SlotCount];

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int SignalCount = sizeof Signals / sizeof Signals[0];
struct sigaction previous[SignalCount];

void OnSignal(int sig, siginfo_t* info, void* context) {
  int saved_errno = errno;
  RemoveTempsNow();
  errno = saved_errno;
  for (int i = 0; i < SignalCount; ++i) {
    if (Signals[i] != sig) continue;
    const struct sigaction& old = previous[i];
    if (old.sa_flags & SA_SIGINFO) {
      if (old.sa_sigaction) old.sa_sigaction(sig, info, context);
      return;
    }
    if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) {
      old.sa_handler(sig);
      return;
    }
  }
  // Die of the signal as without us: it is delivered again once this handler returns.
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

// Also after a program has put its own handler in place of ours: ours goes back in front of it.
// While a handler other than ours is in place ours cannot run, so `previous` is not read while
// it changes.
void Install() {
  for (int i = 0; i < SignalCount; ++i) {
    struct sigaction old = {};
    if (sigaction(Signals[i], nullptr, &old) != 0) continue;
    if ((old.sa_flags & SA_SIGINFO) && old.sa_sigaction == OnSignal) continue;
    // An ignored signal does not end the process, so there is nothing to clean up for it.
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
    previous[i] = old;
    struct sigaction ours = {};
    ours.sa_sigaction = OnSignal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    sigaction(Signals[i], &ours, nullptr);
  }
}

} // namespace

int RememberTemp(const char* path) {
  if (std::strlen(path) >= PATH_MAX) return -1;
  Install();
  for (int i = 0; i < SlotCount; ++i) {
    int expected = Free;
    if (!slots[i].state.compare_exchange_strong(expected, Filling)) continue;
    std::strcpy(slots[i].path, path);
    slots[i].state.store(Armed);
    return i;
  }
  return -1;
}

void ForgetTemp(int slot) {
  if (slot < 0 || slot >= SlotCount) return;
  slots[slot].state.store(Free);
}

void RemoveTempsNow() {
  for (Slot& s : slots)
    if (s.state.load() == Armed) ::unlink(s.path);
}

} // namespace files
