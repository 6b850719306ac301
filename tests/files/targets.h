// The situations a file a program writes can be in, each made in a scratch directory and checked
// after the write: what every writer of every program must leave as it should.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace files_test {

enum class TargetKind {
  New,               // no file of that name yet
  Regular,           // a file of mode 644
  Private,           // a file of mode 600
  HardLinked,        // a file with a second name
  OtherOwner,        // another user's file (root only)
  LiveLink,          // a symbolic link to a file
  DanglingLink,      // a symbolic link to a name that does not exist yet
  NullDevice,        // a private null device (root only)
  FullDevice,        // a private full device (root only)
  Fifo,              // a FIFO with a reader
  ReadOnlyDirectory, // a writable file in a directory its writer may not write
};

struct TargetCase {
  TargetKind kind;
  const char* name; // for test names: letters and digits only
};
extern const TargetCase TargetCases[11];

// The user a writer runs as where the situation needs it (root cannot be kept out of a
// directory); -1 for the test's own.
inline constexpr int NobodyId = 65534;

class Target {
public:
  // Makes `name` in `dir` as `kind` says, holding "old" where it is a file. Skip() says why it
  // cannot be made here.
  Target(TargetKind kind, const std::filesystem::path& dir, const std::string& name);
  ~Target();
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  const std::string& Skip() const { return skip_; }
  const std::string& Path() const { return path_; }
  int RunAs() const { return run_as_; }
  bool ShouldSucceed() const;
  // Gtest expectations on the target after a write that gave `succeeded`; `expected` is what a
  // write into a new file gives. `made` are other names the writer makes in the directory.
  void Check(bool succeeded, const std::string& expected,
             const std::vector<std::string>& made = {});

  static constexpr const char* Old = "old";

private:
  std::vector<std::string> Entries() const;

  TargetKind kind_;
  std::filesystem::path dir_;
  std::string name_, path_, skip_;
  int run_as_ = -1;
  std::vector<std::string> before_;
  void EndReader();

  std::thread reader_;
  std::atomic<bool> reader_stop_{false}; // the writer has ended
  std::string received_;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);

} // namespace files_test
