// The start-up's choice of front-end, from the settings and what the program was built with.
#include "host/headless.h"
#include "host/startup.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// A front-end that runs nothing: it carries the name by which the test tells which factory made
// it.
class FakeFrontEnd : public host::FrontEnd {
public:
  explicit FakeFrontEnd(std::string name) : name(std::move(name)) {}
  pc98::ClockKind Clock() const override { return pc98::ClockKind::Real; }
  int Run(pc98::Machine&, pc98::GuestEntry) override { return 0; }
  std::string name;
};

// The functions here have the shape of a front-end factory. Success is a non-null pointer, and the
// message string is left alone.
std::unique_ptr<host::FrontEnd> WindowWorks(const char*, std::string&) {
  return std::make_unique<FakeFrontEnd>("window");
}
// Failure is a null pointer with the cause in why. The cases then look for that cause in the
// message given to the user.
std::unique_ptr<host::FrontEnd> NoDisplay(const char*, std::string& why) {
  why = "no display can be opened";
  return nullptr;
}
std::unique_ptr<host::FrontEnd> TerminalWorks(const char*, std::string&) {
  return std::make_unique<FakeFrontEnd>("terminal");
}

// Names the result by its dynamic type. The headless front-end is recognised by its real class,
// because the start options in this test take factories for the window and the terminal but none
// for it.
std::string Chosen(const host::FrontEnd* f) {
  if (!f) return "none";
  if (auto fake = dynamic_cast<const FakeFrontEnd*>(f)) return fake->name;
  if (dynamic_cast<const host::HeadlessFrontEnd*>(f)) return "headless";
  return "other";
}

TEST(Startup, ChoosesTheFrontEndFromTheSettings) {
  testing_support::TempDir dir;
  const std::string script = dir.File("script.txt");
  // The script has to exist on disk, since the case with the path "nope" shows that a script that
  // cannot be read is refused.
  std::ofstream(script) << "run\n";
  // A null factory stands for a front-end the program was built without.
  const host::FrontEndFactory none = nullptr;
  // A front-end asked for by name is used or refused, with no fallback: "window asked, no display"
  // gives none although the terminal would work. When unset, a script leads to headless, then the
  // window is tried, then the terminal. That last step needs ttys: with NoDisplay, true gives
  // terminal and false gives none. Asking for the terminal by name works even with ttys false.
  struct Case {
    const char* name;
    const char* frontend; // nullptr: PC98_FRONTEND unset
    std::string script;
    bool ttys;
    host::FrontEndFactory window, terminal;
    const char* chosen;
    std::vector<const char*> message; // each must be in the message when none is chosen
  } cases[] = {
      {"headless asked", "headless", script, true, WindowWorks, TerminalWorks, "headless", {}},
      {"headless without a script",
       "headless",
       "",
       true,
       WindowWorks,
       none,
       "none",
       {"PC98_SCRIPT"}},
      {"headless with an unreadable script",
       "headless",
       dir.File("nope"),
       true,
       none,
       none,
       "none",
       {"cannot read the script", "nope"}},
      {"window asked, not built",
       "window",
       "",
       true,
       none,
       TerminalWorks,
       "none",
       {"window", "not built"}},
      {"window asked, no display",
       "window",
       "",
       true,
       NoDisplay,
       TerminalWorks,
       "none",
       {"no display"}},
      {"terminal asked", "terminal", "", false, WindowWorks, TerminalWorks, "terminal", {}},
      {"terminal asked, not built",
       "terminal",
       "",
       true,
       WindowWorks,
       none,
       "none",
       {"terminal", "not built"}},
      {"unknown front-end",
       "sdl",
       "",
       true,
       WindowWorks,
       TerminalWorks,
       "none",
       {"\"sdl\"", "window, terminal or headless"}},
      {"unset with a script", nullptr, script, true, WindowWorks, TerminalWorks, "headless", {}},
      {"unset with a display", nullptr, "", true, WindowWorks, TerminalWorks, "window", {}},
      {"unset, no display, a terminal",
       nullptr,
       "",
       true,
       NoDisplay,
       TerminalWorks,
       "terminal",
       {}},
      {"unset, no display, no terminal",
       nullptr,
       "",
       false,
       NoDisplay,
       TerminalWorks,
       "none",
       {"no display", "standard input", "PC98_SCRIPT"}},
      {"unset, nothing built",
       nullptr,
       "",
       true,
       none,
       none,
       "none",
       {"window front-end is not built", "terminal front-end is not built", "PC98_SCRIPT"}},
  };
  for (const Case& c : cases) {
    host::StartEnvironment env;
    // Whether the variable is set is kept apart from its value. The next line passes "" for an
    // unset one, because a std::string must not be built from a null pointer.
    env.has_frontend = c.frontend != nullptr;
    env.frontend = c.frontend ? c.frontend : "";
    env.script = c.script;
    // Standard input and output are set together, so a case with just one of them on a terminal is
    // not covered.
    env.stdin_terminal = env.stdout_terminal = c.ttys;
    host::StartOptions options;
    options.program = "test";
    options.window = c.window;
    options.terminal = c.terminal;
    std::string message;
    std::unique_ptr<host::FrontEnd> f = host::ChooseFrontEnd(env, options, message);
    EXPECT_EQ(Chosen(f.get()), c.chosen) << c.name << ": " << message;
    // The list is empty in the cases where a front-end is chosen, so the message is checked for
    // refusals alone.
    for (const char* part : c.message)
      EXPECT_NE(message.find(part), std::string::npos) << c.name << ": " << message;
  }
}

} // namespace
