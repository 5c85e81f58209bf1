/*
 * Maps a relative name to a path under one process-wide root and reads files there. Exists and
 * ReadText both go through Path, whose empty result stands for a refused name, and give up on it
 * before touching the disk.
 */
#include "platform/core/resources.h"

#include <fstream>
#include <sstream>

namespace tb {
namespace {

std::filesystem::path& RootPath() {
  static std::filesystem::path root = "assets";
  return root;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootPath(); }

std::filesystem::path Resources::Path(std::string_view relative) {
  std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return {};
  // Compared part by part: maps/../a is refused, a name like a..b is not.
  for (const auto& part : rel)
    if (part == "..") return {};
  return RootPath() / rel;
}

bool Resources::Exists(std::string_view relative) {
  auto p = Path(relative);
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::optional<std::string> Resources::ReadText(std::string_view relative, std::string* error) {
  auto p = Path(relative);
  if (p.empty()) {
    if (error) *error = "not a path inside the assets folder";
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + p.string();
    return std::nullopt;
  }
  std::ostringstream ss;
  // An empty file sets the fail bit of ss, not of in, so it yields an empty string and not
  // nullopt.
  ss << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read " + p.string();
    return std::nullopt;
  }
  return ss.str();
}

}  // namespace tb
