#pragma once
// Resources: files shipped under the assets folder, found by relative path
// ("maps/arena_01.tmj"). The root is set once at start-up (--assets, else the build's
// assets folder); tests point it at the source tree's assets.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

class Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // Root / relative. The relative path must stay inside the root ("..", absolute paths and
  // empty paths give an empty result).
  static std::filesystem::path Path(std::string_view relative);
  static bool Exists(std::string_view relative);
  // Whole file as text; nullopt and a reason in `error` when it cannot be read.
  static std::optional<std::string> ReadText(std::string_view relative, std::string* error = nullptr);
};

}  // namespace tb
