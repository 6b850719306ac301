/*
 * Turns the keys a machine receives into a replayable script while they arrive. Key events come in
 * through the listener, wait in a list sorted by due time, and are written once no earlier key can
 * still come. Open goes first, then Attach; Finish writes what is left and closes the file. All
 * text passes through Line, which does nothing without an open file.
 */
#include "host/session_recorder.h"

#include "host/screen_text.h"
#include "host/script.h"
#include "pc98/key_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace host {
namespace {

// The leading # makes the row a comment to ParseScript, so a replay skips the saved screen.
constexpr const char* ScreenMark = "#|"; // a row of the last screen

} // namespace

// Finish sets file_ to null, so this closes only a session that did not get that far.
SessionRecorder::~SessionRecorder() {
  if (file_) std::fclose(file_);
}

bool SessionRecorder::Open(const std::string& path, const std::string& program,
                           const std::string& folder, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot record the session to " + path + ": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  char stamp[32] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local);
  std::string name = std::filesystem::path(path).filename().string();
  std::string where = folder;
  // A newline in the folder's name would end the comment and leave its rest to be read as a
  // command.
  std::replace(where.begin(), where.end(), '\n', ' ');
  Line("# A session of " + program + ", recorded " + stamp + " in " + where + ".");
  Line("# To replay it, in that folder or a copy of it: PC98_SCRIPT=" + name + " " + program);
  Line("run");
  return true;
}

void SessionRecorder::Attach(pc98::Machine& machine) {
  machine.SetKeyListener(&SessionRecorder::Listen, this);
}

void SessionRecorder::Listen(void* context, std::uint8_t code, std::int64_t due_ms,
                             std::int64_t posted_ms) {
  static_cast<SessionRecorder*>(context)->Key(code, due_ms, posted_ms);
}

void SessionRecorder::Key(std::uint8_t code, std::int64_t due_ms, std::int64_t posted_ms) {
  // Nothing can come due before the time a key is posted at any more, so whatever is due by
  // then is final and goes into the file now.
  auto at = std::upper_bound(pending_.begin(), pending_.end(), due_ms,
                             [](std::int64_t t, const Pending& p) { return t < p.due_ms; });
  // upper_bound lands behind entries of equal due time, so keys due together keep their posting
  // order: with 100 and 150 pending, a new 100 goes between them.
  pending_.insert(at, {due_ms, code});
  WriteDue(posted_ms);
}

void SessionRecorder::WriteDue(std::int64_t until_ms) {
  std::size_t n = 0;
  for (; n < pending_.size() && pending_[n].due_ms <= until_ms; ++n) {
    const Pending& p = pending_[n];
    WriteWaitTo(p.due_ms);
    Line(std::string(pc98::IsBreak(p.code) ? "up " : "down ") + KeyName(pc98::MakeCode(p.code)));
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
  // Flushed at every key, so that lines already written outlive a crash of the process.
  if (file_) std::fflush(file_);
}

// Waits are relative: with 200 ms reached, a key due at 250 gives "wait 50", and a second one at
// 250 gives no wait.
void SessionRecorder::WriteWaitTo(std::int64_t ms) {
  if (ms > written_ms_) Line("wait " + std::to_string(ms - written_ms_));
  written_ms_ = std::max(written_ms_, ms);
}

void SessionRecorder::Finish(pc98::Machine& machine, const pc98::ScreenSnapshot& screen,
                             std::int64_t end_ms) {
  // Detached before the file is checked, so the listener goes even when Open failed.
  machine.SetKeyListener(nullptr, nullptr);
  if (!file_) return;
  // The largest time makes every pending key due, those after end_ms too; the wait to end_ms then
  // adds nothing.
  WriteDue(INT64_MAX);
  WriteWaitTo(end_ms);
  Line("png " + DumpName(path_, ".png"));
  Line("text " + DumpName(path_, ".txt"));
  Line("# The screen at the end of the session, as the text dump writes it:");
  for (int row = 0; row < pc98::TextRows; ++row) {
    std::string text = RowUtf8(&screen.chars[row * pc98::TextColumns]);
    Line(text.empty() ? ScreenMark : std::string(ScreenMark) + " " + text);
  }
  std::fclose(file_);
  file_ = nullptr;
}

// The folder is dropped along with the extension: "logs/my bug.txt" and ".png" give
// "my_bug-end.png".
std::string SessionRecorder::DumpName(const std::string& script, const char* extension) {
  std::string stem = std::filesystem::path(script).stem().string();
  // A blank or # would end the name where the script reads it.
  for (char& c : stem)
    if (c == ' ' || c == '\t' || c == '#') c = '_';
  return stem + "-end" + extension;
}

void SessionRecorder::Line(const std::string& line) {
  if (file_) std::fprintf(file_, "%s\n", line.c_str());
}

} // namespace host
