// `setkit export`: a question file back to a UTF-8 source from which the import and the
// converter give the same file again, byte for byte.
#pragma once

#include "tools/setkit/report.h"

#include <string>
#include <string_view>

namespace setkit {

// Shift-JIS text as a UTF-8 source line: characters that come back as the same bytes are
// written as themselves, everything else (control bytes, bytes no character starts with,
// codes whose Unicode form imports as another code) as \x{HH...}.
std::string SourceTextOf(std::string_view sjis);

// Fills `utf8` and returns true, or reports why no source gives `stored` back (a record the
// converter cannot write, a file it never ends that way) and returns false.
bool ExportQuestionFile(const std::string& file, std::string_view stored, std::string& utf8,
                        Report& report);

} // namespace setkit
