// The session recorder (PC98_RECORD, the launcher's --record): while the player plays in the
// window or the terminal, every key the machine receives is written as a headless script
// (host/script.h) that replays the session: `run`, then `down` and `up` at the times they
// came, with `wait`s between them in milliseconds of the machine's clock, and at the end a
// `wait` to the session's last moment and a PNG and text dump. The screen the player saw last
// follows as comment lines, so that a replay can be checked against it. A program that waits
// nowhere before its first key (the game) replays to the same screens.
//
// The file is written as the keys come, so a session that ends badly keeps what it had.
#pragma once

#include "pc98/machine.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

inline constexpr const char* RecordVariable = "PC98_RECORD";

class SessionRecorder {
public:
  SessionRecorder() = default;
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Creates the script file (an existing one is replaced) with its first lines. False with the
  // reason. `program` and `folder` go into the heading, for whoever replays it.
  bool Open(const std::string& path, const std::string& program, const std::string& folder,
            std::string& error);

  // Listens to `machine`'s keys until Finish.
  void Attach(pc98::Machine& machine);

  // Writes what is left: the keys still due, the wait to `end_ms`, the dumps, and `screen` as
  // comments. Detaches from the machine.
  void Finish(pc98::Machine& machine, const pc98::ScreenSnapshot& screen, std::int64_t end_ms);

  // The names the dumps of the replay get, from the script's own: "bug.txt" -> "bug-end.png",
  // "bug-end.txt"; blanks and # become _.
  static std::string DumpName(const std::string& script, const char* extension);

  // For the tests and the listener: a key posted at `posted_ms`, due at `due_ms`.
  void Key(std::uint8_t code, std::int64_t due_ms, std::int64_t posted_ms);

private:
  struct Pending {
    std::int64_t due_ms;
    std::uint8_t code;
  };
  static void Listen(void* context, std::uint8_t code, std::int64_t due_ms, std::int64_t posted_ms);
  void WriteDue(std::int64_t until_ms);
  void WriteWaitTo(std::int64_t ms);
  void Line(const std::string& line);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::vector<Pending> pending_; // by due time, then posting order
  std::int64_t written_ms_ = 0;  // the machine time the script has reached
};

} // namespace host
