/*
 * Creates and removes scratch folders for tests, and locates the assets: a non-empty
 * TILEBRAWL_ASSETS wins over the built-in path.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <random>
#include <system_error>

namespace tb::test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("tilebrawl-test-" + std::to_string(rd()));
    std::error_code ec;
    // Also false when the name already exists, so a folder left by another run isn't reused.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  std::abort();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path AssetDir() {
  if (const char* env = std::getenv("TILEBRAWL_ASSETS"); env && *env) return env;
  return TILEBRAWL_ASSET_DIR;
}

}  // namespace tb::test
