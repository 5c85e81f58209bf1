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

}  // namespace tb
