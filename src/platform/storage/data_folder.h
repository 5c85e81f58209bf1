#pragma once
// The user's data folder: where the saved profile, the settings and service caches live.
// `--data-dir DIR` wins; otherwise $XDG_DATA_HOME/tilebrawl when that is an absolute path,
// else ~/.local/share/tilebrawl.

#include <filesystem>
#include <string>
#include <string_view>

namespace tb {

class DataFolder {
 public:
  // The folder to use for `overrideDir` (empty: none given) and the environment; empty when
  // neither an override, $XDG_DATA_HOME nor $HOME gives one.
  static std::filesystem::path Resolve(std::string_view overrideDir);
  // Resolve, then create the folder; false and a reason in `error` when that fails.
  static bool Prepare(std::string_view overrideDir, std::filesystem::path& folder, std::string& error);
};

// One run's exclusive hold on a data folder: two copies of the game on one profile would each
// read a counter, add to it and write it back, and one of the two increments would be lost.
// The hold is an advisory lock on "tilebrawl.lock" in the folder, taken without waiting and
// given back when the object goes or the process ends in any way (a kill included).
class DataFolderLock {
 public:
  static constexpr std::string_view kFileName = "tilebrawl.lock";

  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // This run holds the folder.
  bool held() const { return fd_ >= 0 && !inUse_; }
  // Another run holds it; `holder` is its process id as it wrote it ("" when unknown).
  bool inUse() const { return inUse_; }
  const std::string& holder() const { return holder_; }
  // Neither: the lock file cannot be made or locked (a read-only folder); why, for a message.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool inUse_ = false;
  std::string holder_;
  std::string problem_;
};

}  // namespace tb
