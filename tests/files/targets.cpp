/*
 * Builds one file situation per Target and judges afterwards whether a write left it as it should
 * be. The constructor makes the file, link, device or FIFO, or notes in skip_ why it cannot, and
 * lists the directory in before_. The caller looks at Skip(), writes to Path() as the user RunAs()
 * names, and hands the result to Check(), which compares the target and the directory listing with
 * what the kind demands. For a FIFO a background thread collects the bytes in received_, which may
 * be read only after EndReader has joined it.
 */
#include "files/targets.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace files_test {

namespace fs = std::filesystem;

// The array's size is part of its declaration in the header, so a new kind needs the number
// changed in both places. An entry left out would have a null name, which the tests turn into a
// std::string.
const TargetCase TargetCases[11] = {
    {TargetKind::New, "NewFile"},
    {TargetKind::Regular, "RegularFile"},
    {TargetKind::Private, "Mode600File"},
    {TargetKind::HardLinked, "HardLinkedFile"},
    {TargetKind::OtherOwner, "AnotherUsersFile"},
    {TargetKind::LiveLink, "LiveLink"},
    {TargetKind::DanglingLink, "DanglingLink"},
    {TargetKind::NullDevice, "NullDevice"},
    {TargetKind::FullDevice, "FullDevice"},
    {TargetKind::Fifo, "Fifo"},
    {TargetKind::ReadOnlyDirectory, "ReadOnlyDirectory"},
};

namespace {

// These names are relative, so a link holding one resolves inside its own directory, and the same
// string serves to compare the link's text and to find the file.
constexpr const char* LinkTarget = "real";
constexpr const char* DanglingTarget = "made-by-link";
constexpr const char* SecondName = "second-name";

// The mask can be read only by setting another, so it is changed for a moment and put back. It
// belongs to the whole process, so other threads should not be creating files meanwhile.
mode_t Umask() {
  mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Uses lstat, so a symbolic link is seen as a link and not as its target. A missing path gives a
// zeroed struct, which fails the file type checks.
struct stat Stat(const std::string& path) {
  struct stat st = {};
  ::lstat(path.c_str(), &st);
  return st;
}

} // namespace

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

Target::Target(TargetKind kind, const fs::path& dir, const std::string& name)
    : kind_(kind), dir_(dir), name_(name), path_((dir / name).string()) {
  const bool root = ::geteuid() == 0;
  fs::create_directories(dir_);
  // The mode is set after the file is made, because the umask would otherwise take bits away from
  // it.
  auto file = [&](const std::string& p, mode_t mode) {
    WriteAll(p, Old);
    ::chmod(p.c_str(), mode);
  };
  switch (kind) {
  case TargetKind::New:
    break;
  case TargetKind::Regular:
    file(path_, 0644);
    break;
  case TargetKind::Private:
    file(path_, 0600);
    break;
  case TargetKind::HardLinked:
    file(path_, 0644);
    ::link(path_.c_str(), (dir_ / SecondName).c_str());
    break;
  case TargetKind::OtherOwner:
    if (!root) {
      skip_ = "only root can give a file to another user";
      break;
    }
    file(path_, 0644);
    if (::chown(path_.c_str(), NobodyId, NobodyId) != 0) skip_ = "chown failed";
    break;
  case TargetKind::LiveLink:
    // Mode 0640 differs from the 0644 a new file gets under the usual umask of 022, so Check can
    // tell a kept mode from a fresh one.
    file((dir_ / LinkTarget).string(), 0640);
    fs::create_symlink(LinkTarget, path_);
    break;
  case TargetKind::DanglingLink:
    fs::create_symlink(DanglingTarget, path_);
    break;
  case TargetKind::NullDevice:
  case TargetKind::FullDevice: {
    // A private node of the device, never the system's own.
    dev_t dev = makedev(1, kind == TargetKind::NullDevice ? 3 : 7);
    if (!root || ::mknod(path_.c_str(), S_IFCHR | 0666, dev) != 0)
      skip_ = "making a device node needs root (mknod -m 666 NAME c 1 " +
              std::string(kind == TargetKind::NullDevice ? "3" : "7") + ")";
    break;
  }
  case TargetKind::Fifo: {
    ::mkfifo(path_.c_str(), 0600);
    // Opened now, without waiting for a writer, so the reader can be stopped whatever the
    // writer did with the FIFO (never opened it, or put a file in its place).
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The thread keeps the FIFO drained, so a writer with more than the pipe holds does not block.
    // Until it is joined, received_ belongs to it alone.
    reader_ = std::thread([this, fd] {
      char chunk[4096];
      for (;;) {
        pollfd p = {fd, POLLIN, 0};
        // The flag is read before the poll and the read. A stop that comes in between is acted on
        // in the next round, after one more read, so bytes written just before it are not lost.
        bool stopping = reader_stop_;
        ::poll(&p, 1, 20);
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
          received_.append(chunk, static_cast<std::size_t>(n));
          continue;
        }
        // The end: the writer closed it (no writer before the first one does not count), or
        // the writer is long gone and nothing is left to read.
        if ((n == 0 && (p.revents & POLLHUP)) || (stopping && n <= 0)) break;
      }
      ::close(fd);
    });
    break;
  }
  case TargetKind::ReadOnlyDirectory:
    file(path_, 0666);
    if (root) {
      // The writer runs as nobody, who must reach the directory and may write the file.
      run_as_ = NobodyId;
      // Each directory from dir_ upwards is opened for passage, stopping before the system's
      // temporary directory, whose mode is not the test's to change.
      for (fs::path p = dir_; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (p == fs::temp_directory_path()) break;
        ::chmod(p.c_str(), 0755);
      }
    }
    break;
  }
  // Listed once everything is in place, so inputs put there earlier and second names count as
  // expected. The directory is closed to writing only after that, since the file had to be made in
  // it first.
  before_ = Entries();
  if (kind == TargetKind::ReadOnlyDirectory) ::chmod(dir_.c_str(), 0555);
}

Target::~Target() {
  // The thread must be joined before its member is destroyed, or the program would terminate. The
  // directory is made writable again so that its contents can be removed.
  EndReader();
  ::chmod(dir_.c_str(), 0755);
}

void Target::EndReader() {
  // Makes a second call harmless: Check ends the reader of a FIFO, and the destructor calls this
  // again for every kind.
  if (!reader_.joinable()) return;
  reader_stop_ = true;
  reader_.join();
}

bool Target::ShouldSucceed() const {
  return kind_ != TargetKind::FullDevice && kind_ != TargetKind::ReadOnlyDirectory;
}

std::vector<std::string> Target::Entries() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void Target::Check(bool succeeded, const std::string& expected,
                   const std::vector<std::string>& made) {
  EXPECT_EQ(succeeded, ShouldSucceed());
  const struct stat st = Stat(path_);
  switch (kind_) {
  case TargetKind::New:
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // A new file gets the ordinary mode: with a umask of 022, 0666 becomes 0644.
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~Umask());
    EXPECT_EQ(ReadAll(path_), expected);
    break;
  case TargetKind::Regular:
  case TargetKind::Private:
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, kind_ == TargetKind::Regular ? 0644u : 0600u);
    EXPECT_EQ(ReadAll(path_), expected);
    break;
  case TargetKind::HardLinked: {
    const struct stat second = Stat((dir_ / SecondName).string());
    // A file renamed over the first name would have an inode of its own and leave each name with a
    // link count of 1.
    EXPECT_EQ(st.st_ino, second.st_ino) << "the hard link was broken";
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(ReadAll(path_), expected);
    break;
  }
  case TargetKind::OtherOwner:
    EXPECT_EQ(st.st_uid, static_cast<uid_t>(NobodyId));
    EXPECT_EQ(st.st_gid, static_cast<gid_t>(NobodyId));
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(ReadAll(path_), expected);
    break;
  case TargetKind::LiveLink:
  case TargetKind::DanglingLink: {
    const char* to = kind_ == TargetKind::LiveLink ? LinkTarget : DanglingTarget;
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(path_, ec), to);
    const struct stat real = Stat((dir_ / to).string());
    EXPECT_TRUE(S_ISREG(real.st_mode));
    if (kind_ == TargetKind::LiveLink) {
      EXPECT_EQ(real.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(ReadAll((dir_ / to).string()), expected);
    break;
  }
  case TargetKind::NullDevice:
  case TargetKind::FullDevice:
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device node was replaced or removed";
    EXPECT_EQ(st.st_rdev, makedev(1, kind_ == TargetKind::NullDevice ? 3 : 7));
    break;
  case TargetKind::Fifo:
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
    // Joining first makes received_ complete and leaves no other thread writing to it.
    EndReader();
    EXPECT_EQ(received_, expected);
    break;
  case TargetKind::ReadOnlyDirectory:
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadAll(path_), Old);
    break;
  }
  // Nothing left beside the target but what the writer makes on purpose.
  std::vector<std::string> want = before_;
  // A successful write may add only the names it has to. For a new "t.q" beside an input "t.txt",
  // before_ holds "t.txt" and the list becomes "t.q", "t.txt"; a failed write may add nothing.
  if (succeeded && kind_ == TargetKind::New) want.push_back(name_);
  if (succeeded && kind_ == TargetKind::DanglingLink) want.push_back(DanglingTarget);
  if (succeeded) want.insert(want.end(), made.begin(), made.end());
  std::sort(want.begin(), want.end());
  // A name in `made` may already be in the list, and the directory shows it once, so repeats are
  // dropped; unique needs the sort before it.
  want.erase(std::unique(want.begin(), want.end()), want.end());
  EXPECT_EQ(Entries(), want);
}

} // namespace files_test
