/*
 * Builds a web site out of the web build and an author's game directory. RunPublish finds the web
 * build, reads the catalog with CatalogNames, resolves each name with FindGameFile and checks each
 * set, gathering pairs of a file and its name in the site. Problems with the game collect in one
 * report, and WriteSite runs only when that holds no error. It assembles the whole site in a work
 * folder first and puts it in the place of the target last.
 */
#include "tools/setkit/publish.h"

#include "common/exit_status.h"
#include "common/game_facts.h"
#include "tools/setkit/check.h"
#include "tools/setkit/commands.h"
#include "tools/setkit/file_io.h"
#include "tools/setkit/report.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace setkit {

namespace {

// Where the web build put its site, for a setkit run from the build tree.
#ifndef SETKIT_BUILD_WEB_SITE
#define SETKIT_BUILD_WEB_SITE ""
#endif

constexpr const char* WebDirVariable = "PALISANDER_WEB_DIR";
// The files that make a folder the web build's site; game/ is replaced by the author's.
constexpr const char* SiteFiles[] = {"index.html", "palisander.js", "quiz.js",
                                     "quiz.wasm",  "font.bin",      "sw.js"};
constexpr const char* GameFolder = "game";
constexpr const char* FileList = "files.json";

// Used both to recognise the web build and to recognise an earlier published site, which
// RunPublish may replace. A file that cannot be examined counts as missing.
bool IsSite(const fs::path& dir) {
  std::error_code ec;
  return std::all_of(std::begin(SiteFiles), std::end(SiteFiles),
                     [&](const char* f) { return fs::is_regular_file(dir / f, ec); });
}

fs::path OwnDirectory() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

// --site, then PALISANDER_WEB_DIR, then an installation's share/palisander/web, then the build
// tree's; empty when none is a site.
fs::path FindSite(const std::string& given, std::vector<std::string>& looked) {
  // With --site no other place is tried, so a mistyped folder is an error and not silently
  // replaced by another build. `looked` collects the places tried for the message.
  std::vector<fs::path> places;
  if (!given.empty()) {
    places.push_back(given);
  } else {
    if (const char* env = std::getenv(WebDirVariable); env && *env) places.push_back(env);
    // For a setkit in /usr/bin this is /usr/share/palisander/web.
    places.push_back(OwnDirectory().parent_path() / "share" / "palisander" / "web");
    places.push_back(SETKIT_BUILD_WEB_SITE);
  }
  for (const fs::path& p : places) {
    if (p.empty()) continue;
    looked.push_back(p.string());
    if (IsSite(p)) return p;
  }
  return {};
}

// Folds only a to z, whatever the locale; other bytes must be equal.
bool SameDosLetter(char a, char b) {
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return fold(a) == fold(b);
}

bool SameDosName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameDosLetter);
}

// A page fetches the files by name: printable ASCII keeps them the same on every web host.
bool WebSafe(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    // On a signed char the bytes from 0x80 up are negative and fail the first test, so they are
    // refused as well. The space is refused too. Quote and backslash are also what Json would have
    // to escape.
    return c > 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '%' && c != '?' && c != '#';
  });
}

// Adds no escapes, so the names must have passed WebSafe or be fixed ones. Two names give
// ["a.q","b.q"].
std::string Json(const std::vector<std::string>& names) {
  std::string out = "[";
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ",\"" : "\"") + names[i] + "\"";
  return out + "]\n";
}

// The site's own files, then the game's, into a folder made for them beside `out`, which
// then takes the place of `out`, so that a failure leaves `out` as it was.
bool WriteSite(const fs::path& site, const fs::path& out,
               const std::vector<std::pair<fs::path, std::string>>& game, std::string& why) {
  std::error_code ec;
  fs::path work = out;
  // Beside the target, so that the rename at the end stays within one file system; the process
  // number keeps two runs apart.
  work += ".publishing-" + std::to_string(::getpid());
  // Clears what an earlier run with the same process number may have left.
  fs::remove_all(work, ec);
  fs::create_directories(work / GameFolder, ec);
  if (ec) {
    why = "cannot make " + work.string() + ": " + ec.message();
    return false;
  }
  // Removes the half-made folder. The clean-up has its own error code, so its outcome does not
  // replace the reason given.
  auto fail = [&](const std::string& what) {
    why = what;
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return false;
  };
  for (const fs::directory_entry& e : fs::directory_iterator(site, ec)) {
    // The web build's own game files must not mix with the author's.
    if (e.path().filename() == GameFolder) continue;
    fs::copy(e.path(), work / e.path().filename(), fs::copy_options::recursive, ec);
    if (ec) return fail("cannot copy " + e.path().string() + ": " + ec.message());
  }
  std::vector<std::string> names;
  for (const auto& [from, name] : game) {
    fs::path to = work / GameFolder / name;
    // A name may hold folders, as "sets/a.q" does, and copy_file does not make them.
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(from, to, ec);
    if (ec) return fail("cannot copy " + from.string() + ": " + ec.message());
    names.push_back(name);
  }
  // The names are relative to the game folder, in the order they were gathered.
  if (!WriteWholeFile((work / GameFolder / FileList).string(), Json(names), why)) return fail(why);
  // The first step that touches the target, so every copy has to be finished before it.
  fs::remove_all(out, ec);
  if (ec) return fail("cannot replace " + out.string() + ": " + ec.message());
  fs::rename(work, out, ec);
  if (ec) return fail("cannot move the site to " + out.string() + ": " + ec.message());
  return true;
}

} // namespace

// Returns one name a line. An empty line gives an empty name, so a name's place in the result is
// its line in the file; RunPublish numbers its errors by that.
std::vector<std::string> CatalogNames(std::string_view bytes) {
  std::vector<std::string> names;
  std::string line;
  bool open = false; // a line has begun
  for (char c : bytes) {
    // The DOS end-of-file mark: nothing after it is read.
    if (c == '\x1A') break;
    if (c == '\r') continue;
    open = true;
    if (c == '\n') {
      // A name ends at its first zero byte; without one, find gives npos and min takes the whole
      // line.
      names.push_back(line.substr(0, std::min(line.find('\0'), line.size())));
      line.clear();
      open = false;
      if (static_cast<int>(names.size()) == MaxSets) return names;
      continue;
    }
    // Bytes beyond the limit are dropped up to the line's end; they do not begin another name.
    if (static_cast<int>(line.size()) < SetFileSize - 1) line += c;
  }
  // Takes a last line without a line feed: "a.q\r\nb.q" gives two names, while "a.q\r\n" gives
  // one, not a second empty one.
  if (open) names.push_back(line.substr(0, std::min(line.find('\0'), line.size())));
  if (static_cast<int>(names.size()) > MaxSets) names.resize(MaxSets);
  return names;
}

// Walks the name part by part from `dir`, matching letters without regard to case as DOS does, and
// returns the path as it is spelled on disk.
std::optional<fs::path> FindGameFile(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  // A colon would name a drive, which has no counterpart in the directory.
  if (name.empty() || name.find(':') != std::string::npos) return std::nullopt;
  fs::path at = dir;
  std::string rest = name;
  std::replace(rest.begin(), rest.end(), '\\', '/');
  std::size_t from = 0;
  while (from <= rest.size()) {
    std::size_t to = std::min(rest.find('/', from), rest.size());
    std::string part = rest.substr(from, to - from);
    from = to + 1;
    // Skipping empty parts makes a leading backslash harmless: "\SETS\A.Q" is looked up from
    // `dir`.
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt; // the site holds only what is inside the directory
    // An exact match comes first, so the directory is read through only when the case differs.
    if (fs::exists(at / part, ec)) {
      at /= part;
      continue;
    }
    bool found = false;
    for (const fs::directory_entry& e : fs::directory_iterator(at, ec)) {
      if (SameDosName(e.path().filename().string(), part)) {
        at = e.path();
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  // Also refuses a name that ends at a directory, such as ".", which leaves `at` on `dir` itself.
  if (!fs::is_regular_file(at, ec)) return std::nullopt;
  return at;
}

int RunPublish(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string site_option;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Options count only before the first plain argument; after it, a name that begins with "-" is
    // taken as a directory.
    if (args[i] == "--site" && i + 1 < args.size() && rest.empty()) {
      site_option = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-' && rest.empty()) {
      err << "setkit: unknown option " << args[i] << "\n";
      return UsageStatus;
    } else {
      rest.push_back(args[i]);
    }
  }
  if (rest.size() != 2) {
    err << "setkit: publish needs the game's directory and OUT\n";
    return UsageStatus;
  }
  const fs::path dir = rest[0], target = rest[1];
  std::error_code ec;

  std::vector<std::string> looked;
  fs::path site = FindSite(site_option, looked);
  if (site.empty()) {
    std::string where;
    for (const std::string& l : looked) where += (where.empty() ? "" : ", ") + l;
    err << "setkit: the web build is not there (looked in " << where
        << "); make it with scripts/web --no-serve, or name it with --site DIR or "
        << WebDirVariable << "\n";
    return exit_status::Failure;
  }
  // WriteSite deletes the target with all it holds, so only a missing or empty folder or an
  // earlier site is accepted.
  if (fs::exists(target, ec) && !fs::is_empty(target, ec) && !IsSite(target)) {
    err << target.string() << ": error: it holds files and is no site published before; "
        << "nothing written (name a new or empty folder)\n";
    return exit_status::Failure;
  }

  // Everything the game reads, checked as setkit check does; an error stops the publishing.
  Report report;
  std::vector<std::pair<fs::path, std::string>> game; // file, name in the site
  std::optional<fs::path> cfg = FindGameFile(dir, "quiz.cfg");
  std::string catalog_name = (dir / "quiz.cfg").string();
  std::string data, why;
  if (!cfg) {
    report.Error(catalog_name, 0, "there is no quiz.cfg; the game ends at once without it");
  } else if (!ReadWholeFile(cfg->string(), data, why)) {
    report.Error(catalog_name, 0, "cannot read it: " + why);
  } else {
    // The fixed name is used even when the file on disk is spelled QUIZ.CFG.
    game.emplace_back(*cfg, "quiz.cfg");
    std::vector<std::string> names = CatalogNames(data);
    if (names.empty()) report.Error(catalog_name, 0, "it lists no question file");
    int line = 0;
    for (const std::string& name : names) {
      ++line;
      std::optional<fs::path> file = FindGameFile(dir, name);
      if (!file) {
        report.Error(catalog_name, line,
                     "\"" + name + "\" is not in " + dir.string() +
                         "; the game ends at its start; put the file there or fix the line");
        continue;
      }
      // Built from the spelling on disk: "SETS\A.Q" in the catalog becomes "sets/a.q" if the file
      // is stored so.
      std::string site_name = fs::relative(*file, dir, ec).generic_string();
      if (!WebSafe(site_name)) {
        report.Error(catalog_name, line,
                     "\"" + name +
                         "\" is no name for the web; name the file in plain letters, "
                         "digits and dots");
        continue;
      }
      std::string bytes;
      if (!ReadWholeFile(file->string(), bytes, why)) {
        report.Error(file->string(), 0, "cannot read it: " + why);
        continue;
      }
      CheckQuestionFile(file->string(), bytes, report);
      // A set listed twice is copied once; copy_file would fail on a target that is already there.
      if (std::none_of(game.begin(), game.end(),
                       [&](const auto& g) { return g.second == site_name; }))
        game.emplace_back(*file, site_name);
    }
  }
  // All four pictures are required, whichever sets the catalog lists.
  for (int n = 1; n <= 4; ++n) {
    std::string name = "quiz" + std::to_string(n) + ".gt3";
    std::optional<fs::path> file = FindGameFile(dir, name);
    if (file) {
      game.emplace_back(*file, name);
    } else {
      report.Error((dir / name).string(), 0,
                   "the picture is missing; the game ends with a message where it shows it");
    }
  }
  // Printed on success too, so that warnings which do not stop the publishing are seen.
  report.Print(out);
  out << Summary(static_cast<int>(game.size()), report) << "\n";
  if (report.Errors() > 0) {
    out << "setkit: nothing published: fix the errors above first\n";
    return exit_status::Failure;
  }

  if (!WriteSite(site, target, game, why)) {
    err << target.string() << ": error: " << why << "\n";
    return exit_status::Failure;
  }
  out << "setkit: published " << dir.string() << " as the site " << target.string() << " ("
      << game.size() << " files of the game); copy the folder to any web host\n";
  return exit_status::Success;
}

} // namespace setkit
