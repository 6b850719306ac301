// The program's run on a chosen front-end: its machine, its standard output, and the message
// about a failed open that may no longer be on any screen. Apart from the front-end choice, so
// that a host that chooses nothing (the page) links only this.
#include "dos/console.h"
#include "dos/dos_console.h"
#include "dos/stdio.h"
#include "files/pending_temps.h"
#include "host/startup.h"
#include "text/utf8.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>

namespace host {
namespace {

// A program still running once its front-end is done is ended; one that does not end in time is
// stuck outside the machine (in a system call), where nothing reaches it: the process ends
// without it rather than wait for ever.
void EndWithin(pc98::Machine& machine, int status, const char* program, std::ostream& messages) {
  constexpr int EndWaitMs = 1000;
  if (!machine.Running()) return;
  machine.Terminate(status);
  if (machine.WaitExit(EndWaitMs)) return;
  messages << program << ": the program did not end when told to; leaving it\n";
  messages.flush();
  files::RemoveTempsNow();
  std::fflush(nullptr);
  std::_Exit(status);
}

} // namespace

int RunOnFrontEnd(FrontEnd& front_end, pc98::GuestEntry entry, const char* program,
                  std::ostream& messages, SessionRecorder* recorder, OpenFailureWords open_words) {
  int status = 0;
  {
    // The machine is large; it lives on the heap.
    auto machine = std::make_unique<pc98::Machine>(front_end.Clock());
    pc98::SetCurrentMachine(machine.get());
    dos::MachineConsole console(*machine);
    console.Start();
    dos::SetConsole(&console);
    if (recorder) recorder->Attach(*machine);
    status = front_end.Run(*machine, entry);
    if (recorder) {
      auto last = std::make_unique<pc98::ScreenSnapshot>();
      machine->Snapshot(*last);
      recorder->Finish(*machine, *last, machine->NowMs());
    }
    EndWithin(*machine, status, program, messages);
    machine.reset(); // joins the program's thread before the console it wrote to goes
    dos::SetConsole(nullptr);
    pc98::SetCurrentMachine(nullptr);
  }
  // The program's own message may have been on a screen that is gone now; say it here too.
  const dos::OpenFailure& failure = dos::LastOpenFailure();
  std::string words = failure.failed && open_words ? open_words(failure.name, failure.reason) : "";
  if (!words.empty())
    messages << program << ": " << words << '\n';
  else if (failure.failed)
    messages << program << ": cannot open " << text::SjisToUtf8(failure.name) << ": "
             << failure.reason << '\n';
  return status;
}

} // namespace host
