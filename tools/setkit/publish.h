// `setkit publish`: a game directory (quiz.cfg, its question files, the four pictures) packed
// with the web build into a static site that plays it, checked first as `setkit check` does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setkit {

// The question file names "quiz.cfg" lists, as the game reads them: text mode (no carriage
// returns, the file ends at 1Ah), one name a line up to the line feed, each cut to what the
// game's field holds, at most as many as the game takes.
std::vector<std::string> CatalogNames(std::string_view bytes);

// The file in `dir` that a DOS name denotes: the name as written, or each component (backslash
// or slash between them) found case-blind, as the game finds it. nullopt when there is none.
std::optional<std::filesystem::path> FindGameFile(const std::filesystem::path& dir,
                                                  const std::string& name);

} // namespace setkit
