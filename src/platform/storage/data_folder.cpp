#include "platform/storage/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tb {

namespace fs = std::filesystem;

fs::path DataFolder::Resolve(std::string_view overrideDir) {
  // Taken as given: unlike XDG_DATA_HOME, a relative override is accepted and depends on the
  // working directory.
  if (!overrideDir.empty()) return fs::path(overrideDir);
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "tilebrawl";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "tilebrawl";
  return {};
}

bool DataFolder::Prepare(std::string_view overrideDir, fs::path& folder, std::string& error) {
  folder = Resolve(overrideDir);
  if (folder.empty()) {
    error = "no data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set";
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  // `ec` is tested before is_directory reuses it, so an error from creating the folder survives
  // into the message.
  if (ec || !fs::is_directory(folder, ec)) {
    error = "cannot create the data folder " + folder.string() + ": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  return true;
}

DataFolderLock::DataFolderLock(const fs::path& folder) {
  const std::string file = (folder / kFileName).string();
  // Never follows a link and never blocks on a FIFO put in its place.
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | flags);  // a lock needs no write
  if (fd < 0) {
    problem_ = "cannot open " + file + ": " + std::strerror(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem_ = file + " is not a regular file";
    ::close(fd);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    if (why == EWOULDBLOCK) {
      inUse_ = true;
      char text[32] = {};
      ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
      for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) holder_ += text[i];
    } else {
      problem_ = "cannot lock " + file + ": " + std::strerror(why);
    }
    ::close(fd);
    return;
  }
  fd_ = fd;
  // The holder's process id, for the message the next copy gives.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // A read-only lock file still locks; the id is only for the message.
  if (::ftruncate(fd_, 0) == 0) [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing gives the lock back
}

}  // namespace tb
