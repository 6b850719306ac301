// Clang's thread-safety analysis: which lock guards which state, and which functions need it
// held. Other compilers see empty macros. The machine's lock is the Mutex below, a std::mutex
// the analysis knows as a capability; a Lock holds it for a scope, and a condition variable
// waits on the Lock's std::unique_lock.
#pragma once

#include <mutex>

#if defined(__clang__)
#define THREAD_ANNOTATION(x) __attribute__((x))
#else
#define THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS THREAD_ANNOTATION(no_thread_safety_analysis)

namespace pc98 {

class CAPABILITY("mutex") Mutex {
public:
  void lock() ACQUIRE() { m_.lock(); }
  void unlock() RELEASE() { m_.unlock(); }
  std::mutex& native() { return m_; }

private:
  std::mutex m_;
};

class SCOPED_CAPABILITY Lock {
public:
  explicit Lock(Mutex& m) ACQUIRE(m) : lock_(m.native()) {}
  ~Lock() RELEASE() {}
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  // For a condition variable's wait, which lets the lock go and takes it again before it
  // returns: held before and after as far as the caller can tell.
  std::unique_lock<std::mutex>& native() { return lock_; }

private:
  std::unique_lock<std::mutex> lock_;
};

} // namespace pc98
