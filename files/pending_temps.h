// Temporary files that a signal must not leave behind. A writer that makes a temporary file
// beside its target names it here while it exists; SIGINT, SIGTERM and SIGHUP then remove every
// named file before the process dies of the signal as it would have. The table is fixed and
// its handler only unlinks, so nothing in it allocates or locks.
#pragma once

namespace files {

// Slot of the named file, or -1 when the table is full (the file is then simply not removed on
// a signal). Puts the handler in place for each of the signals that is not ignored; a
// program's own handler is kept and called after the files are removed.
int RememberTemp(const char* path);
void ForgetTemp(int slot); // -1 is ignored

// Removes every remembered file now. Async-signal-safe: for a program's own signal handler.
void RemoveTempsNow();

} // namespace files
