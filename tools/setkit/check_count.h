// The count of records: a set is exactly 252 of them.
#pragma once

#include "tools/setkit/report.h"

#include <string>

namespace setkit {

// `total` lines or records (`noun`: "line" or "record"); `extra_text` whether any of those after
// the 252nd holds text.
void CheckCount(const std::string& file, const std::string& noun, int total, bool extra_text,
                Report& report);

} // namespace setkit
