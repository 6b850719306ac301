#include "host/headless.h"

#include "files/read_file.h"
#include "host/dumps.h"
#include "host/font.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <ostream>
#include <vector>

namespace host {
namespace {

// One run of a parsed script against a started program.
class ScriptRun {
public:
  ScriptRun(pc98::Machine& machine, const Font* font, const std::string& where,
            std::ostream& messages, const HeadlessLimits& limits)
      : machine_(machine), font_(font), where_(where), messages_(messages), limits_(limits) {}

  // False when a dump could not be written.
  bool Do(const ScriptCommand& cmd) {
    using K = CommandKind;
    if (cmd.kind != K::Down && cmd.kind != K::Up && cmd.kind != K::Tap) PostHeldKeys();
    switch (cmd.kind) {
    case K::Run:
      Report(cmd, machine_.RunUntilIdle(limits_.run_virtual_ms, limits_.run_wall_ms));
      return true;
    case K::Wait:
      Report(cmd, machine_.RunFor(cmd.ms, limits_.wait_wall_ms));
      return true;
    case K::Down:
    case K::Up:
    case K::Tap:
      // Keys between two steps all come at one time: they go to the machine together.
      if (cmd.kind == K::Up) {
        held_.push_back({cmd.code, pc98::KeyEdge::Break, -1});
      } else {
        held_.push_back({cmd.code, pc98::KeyEdge::Make, -1});
        if (cmd.kind == K::Tap) held_.push_back({cmd.code, pc98::KeyEdge::Break, TapBreak});
      }
      return true;
    case K::Text:
    case K::Terminal:
    case K::State:
    case K::Png:
      return Dump(cmd);
    }
    return true;
  }

  // The keys since the last step, posted now; an ended program takes no more input, and its
  // screen stays as it left it.
  void PostHeldKeys() {
    if (held_.empty()) return;
    if (!machine_.Exited()) {
      std::int64_t now = machine_.NowMs();
      for (pc98::Machine::KeyPost& k : held_)
        if (k.at_ms == TapBreak) k.at_ms = now + pc98::TapHoldMs;
      machine_.PostKeys(held_.data(), held_.size());
    }
    held_.clear();
  }

private:
  static constexpr std::int64_t TapBreak = -2; // the release of a tap: its hold after now

  void Report(const ScriptCommand& cmd, pc98::Machine::StepEnd end) {
    using E = pc98::Machine::StepEnd;
    const char* what = cmd.kind == CommandKind::Run ? "run" : "wait";
    int wall_ms = cmd.kind == CommandKind::Run ? limits_.run_wall_ms : limits_.wait_wall_ms;
    if (end == E::VirtualLimit)
      Say(cmd) << what << ": the program did not settle within " << Seconds(limits_.run_virtual_ms)
               << " of virtual time; going on\n";
    else if (end == E::WallTimeout)
      Say(cmd) << what << ": the program took longer than " << Seconds(wall_ms)
               << " of real time; going on\n";
  }

  static std::string Seconds(std::int64_t ms) {
    std::string s = std::to_string(ms / 1000);
    if (ms % 1000) {
      char fraction[8];
      std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(ms % 1000));
      s += fraction;
      while (s.back() == '0') s.pop_back();
    }
    return s + " s";
  }

  bool Dump(const ScriptCommand& cmd) {
    // The snapshot is large; it lives on the heap, not on a thread's stack.
    auto screen = std::make_unique<pc98::ScreenSnapshot>();
    machine_.Snapshot(*screen);
    std::string error;
    bool ok = false;
    if (cmd.kind == CommandKind::Text)
      ok = WriteTextDump(cmd.file, *screen, error);
    else if (cmd.kind == CommandKind::Terminal)
      ok = WriteTerminalDump(cmd.file, *screen, cmd.ambiguous, error);
    else if (cmd.kind == CommandKind::State)
      ok = WriteStateDump(cmd.file, *screen, error);
    else
      ok = WritePngDump(cmd.file, *screen, *font_, error);
    if (!ok) Say(cmd) << error << '\n';
    return ok;
  }

  std::ostream& Say(const ScriptCommand& cmd) {
    return messages_ << where_ << ':' << cmd.line << ": ";
  }

  pc98::Machine& machine_;
  const Font* font_;
  const std::string& where_;
  std::ostream& messages_;
  const HeadlessLimits& limits_;
  std::vector<pc98::Machine::KeyPost> held_;
};

bool ReadScriptFile(const char* path, std::string& text, std::string& error) {
  // Sixteen million bytes are millions of commands, far more than a run needs; the bound keeps
  // a device or a runaway file from taking the memory.
  constexpr files::ReadLimit ScriptLimit = {16u << 20, "a script"};
  if (files::ReadWholeFile(path, ScriptLimit, text, error)) return true;
  if (error == std::strerror(EISDIR)) error = "it is a directory";
  return false;
}

} // namespace

HeadlessFrontEnd::HeadlessFrontEnd(std::string script_text, std::string script_name,
                                   std::string program, std::ostream& messages,
                                   HeadlessLimits limits)
    : text_(std::move(script_text)), name_(std::move(script_name)), program_(std::move(program)),
      messages_(messages), limits_(limits) {}

int HeadlessFrontEnd::Run(pc98::Machine& machine, pc98::GuestEntry entry) {
  const std::string where = program_ + ": " + name_;
  Script script;
  std::vector<ScriptError> errors;
  if (!ParseScript(text_, script, errors)) {
    for (const ScriptError& e : errors)
      messages_ << where << ':' << e.line << ": " << e.message << '\n';
    return ExitMalformedScript;
  }
  // Glyphs are read only when a picture is asked for: text and state dumps need no font.
  std::unique_ptr<Font> font;
  if (script.NeedsFont()) {
    font = std::make_unique<Font>();
    std::string error;
    if (!font->Load(error)) {
      messages_ << program_ << ": " << error << '\n';
      return exit_status::Failure;
    }
    if (!font->Notice().empty()) messages_ << program_ << ": " << font->Notice() << '\n';
  }

  machine.Start(entry);
  ScriptRun run(machine, font.get(), where, messages_, limits_);
  for (const ScriptCommand& cmd : script.commands) {
    if (!run.Do(cmd)) {
      machine.Terminate(ExitDumpFailed);
      return ExitDumpFailed;
    }
  }
  run.PostHeldKeys();
  if (machine.Exited()) return machine.ExitStatus();
  machine.Terminate(ExitStillRunning);
  messages_ << program_ << ": the script ended while the program was still running; ended it\n";
  return ExitStillRunning;
}

std::unique_ptr<FrontEnd> MakeHeadlessFrontEnd(const char* program, const std::string& script_path,
                                               std::string& why) {
  const char* path = script_path.c_str();
  if (!*path) {
    why = std::string("a headless run needs a script: set ") + ScriptVariable +
          " to its file (see docs/headless.md)";
    return nullptr;
  }
  std::string text, error;
  if (!ReadScriptFile(path, text, error)) {
    why = std::string("cannot read the script ") + path + " (" + ScriptVariable + "): " + error;
    return nullptr;
  }
  return std::make_unique<HeadlessFrontEnd>(std::move(text), path, program, std::cerr);
}

} // namespace host
