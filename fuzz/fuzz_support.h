#pragma once
// Shared by the fuzz targets: an asset folder of their own, quiet logs, and a check that
// stops the run on a broken promise (the fuzzer then keeps the input that showed it).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/resources.h"

#define TB_FUZZ_CHECK(cond)                                                         \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

namespace tb::fuzz {

// A fresh folder (one per process) set as the assets root; the logs go nowhere, since every
// input is expected to be refused with an error line.
inline const std::filesystem::path& Sandbox() {
  static const std::filesystem::path root = [] {
    Log::SetConsoleEnabled(false);
    char pattern[] = "/tmp/tilebrawl-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    std::filesystem::path p(made);
    Resources::SetRoot(p);
    std::atexit([] { std::error_code ec; std::filesystem::remove_all(Resources::Root(), ec); });
    return p;
  }();
  return root;
}

inline void WriteAsset(std::string_view relative, std::string_view bytes) {
  std::filesystem::path file = Sandbox() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tb::fuzz
