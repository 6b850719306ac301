/*
 * Works out which value each setting ends up with and which folder the game runs in. The sources
 * are laid over one another from weakest to strongest, so the last one written wins, and path
 * settings are made absolute after that. The folder choice only looks at the disk: it returns the
 * folder or a message and changes no directory.
 */
#include "host/launcher/launch_plan.h"

#include <filesystem>

namespace host::launcher {
namespace {

namespace fs = std::filesystem;

constexpr const char* Catalog = "quiz.cfg";

bool IsPath(const Setting& s) {
  return s.kind == SettingKind::Folder || s.kind == SettingKind::File;
}

} // namespace

std::string AbsolutePath(std::string_view path, const std::string& base, const std::string& home) {
  if (path.empty()) return {};
  fs::path p;
  if (path == "~") {
    p = home;
  } else if (path.starts_with("~/")) {
    p = fs::path(home) / std::string(path.substr(2));
  } else {
    // operator/ drops `base` when the right side is absolute. The normal form below is worked out
    // from the text alone: "../b" under "/a/c" gives "/a/b", with no look at the disk and no link
    // followed.
    p = fs::path(base) / std::string(path); // an absolute path stays as it is
  }
  return p.lexically_normal().string();
}

std::vector<ResolvedSetting> ResolveSettings(const LaunchInputs& inputs) {
  std::vector<ResolvedSetting> out;
  for (const Setting& s : Settings()) {
    ResolvedSetting r;
    r.setting = &s;
    if (auto it = inputs.file.find(std::string(s.name)); it != inputs.file.end()) {
      r.origin = Origin::File;
      r.value = it->second;
    }
    // An empty variable counts as unset, so it does not hide the file's value.
    if (const char* v = inputs.environment(std::string(s.variable).c_str()); v && *v) {
      r.origin = Origin::Environment;
      r.value = v;
    }
    // Options match by the address of their table entry, so their pointers must come from the same
    // table as `s`. There is no break at a match: of two equal options the later stays.
    for (const auto& [setting, value] : inputs.options.settings) {
      if (setting != &s) continue;
      r.origin = Origin::Option;
      r.value = value;
    }
    if (IsPath(s)) r.value = AbsolutePath(r.value, inputs.start_dir, inputs.home);
    out.push_back(std::move(r));
  }
  return out;
}

bool ChooseGameFolder(const std::string& dir, const std::vector<std::string>& demo_candidates,
                      std::string& folder, std::string& error) {
  // With an error code these calls report failure instead of throwing; a folder that cannot be
  // examined then counts as unsuitable.
  std::error_code ec;
  if (!dir.empty()) {
    if (!fs::is_directory(dir, ec)) {
      error = dir + (fs::exists(dir, ec) ? " is not a folder" : " does not exist");
      return false;
    }
    if (!fs::is_regular_file(fs::path(dir) / Catalog, ec)) {
      error = dir + " has no " + Catalog + ", the list of question sets the game starts with";
      return false;
    }
    folder = dir;
    return true;
  }
  for (const std::string& candidate : demo_candidates) {
    if (fs::is_regular_file(fs::path(candidate) / Catalog, ec)) {
      folder = candidate;
      return true;
    }
  }
  error = "the demo is not installed (no " + std::string(Catalog) + " in " +
          (demo_candidates.empty() ? std::string("any folder") : demo_candidates.front()) +
          "); name a game folder: palisander DIR";
  return false;
}

} // namespace host::launcher
