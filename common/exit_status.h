// The exit statuses of every program of the project, named once. A header of constants only, so
// that every layer may include it without linking anything; docs/hacking.md tabulates which
// program ends with which.
#pragma once

namespace exit_status {

inline constexpr int Success = 0;
// The game on every end, as it always did; setforge, setkit and gt3conv on a failure; a host
// that cannot start or show the program.
inline constexpr int Failure = 1;
// setkit and the launcher: a command line they do not understand (the launcher: also a value a
// setting does not take, a game folder it cannot use).
inline constexpr int Usage = 2;
// The headless host: a script with bad lines (nothing ran), a script that ended while the
// program still ran, a dump that could not be written.
inline constexpr int MalformedScript = 2;
inline constexpr int StillRunning = 3;
inline constexpr int DumpFailed = 4;
// A program on the machine stopped by an error it did not catch (the value sysexits.h gives an
// internal software error).
inline constexpr int UnexpectedError = 70;
// A child process that could not start the program it was to run, as a shell reports it; the
// launcher when it cannot start the game.
inline constexpr int CannotStart = 127;
// The terminal host: Ctrl+C ended the program (128 + SIGINT, as a shell reports it).
inline constexpr int Interrupted = 130;

} // namespace exit_status
