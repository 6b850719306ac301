/*
 * Runs a guest on a front end built from a copy of the script; both report to the caller's stream.
 */
#include "headless_run.h"

#include "host/startup.h"

#include <string>

namespace test_host {

int RunHeadless(std::string_view script, pc98::GuestEntry entry, std::ostream& messages,
                host::HeadlessLimits limits) {
  host::HeadlessFrontEnd front_end(std::string(script), "script", "guest", messages, limits);
  return host::RunOnFrontEnd(front_end, entry, "guest", messages);
}

} // namespace test_host
