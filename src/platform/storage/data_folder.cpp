/*
 * Picks the data folder from the override or the environment, then creates it; failures come back
 * as text, not as exceptions.
 */
#include "platform/storage/data_folder.h"

#include <cstdlib>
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

}  // namespace tb
