// A whole headless run in this process, as the real start-up does it (host/startup.h's
// RunOnFrontEnd), from a script text: for tests of the host and of programs on the machine.
#pragma once

#include "host/headless.h"

#include <ostream>
#include <string_view>

namespace test_host {

int RunHeadless(std::string_view script, pc98::GuestEntry entry, std::ostream& messages,
                host::HeadlessLimits limits = {});

} // namespace test_host
