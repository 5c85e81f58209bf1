#pragma once
// Loading skeleton JSON (docs/skeleton-format.md). A file that is malformed or incomplete is
// refused as a whole with one message naming the file, where in it, and what is wrong.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/skeleton_data.h"

namespace tb {

struct SkeletonLoadResult {
  std::unique_ptr<SkeletonData> data;  // null when refused
  std::string error;                   // "<source>: <where>: <problem>" when refused
};

class SkeletonLoader {
 public:
  // Parses JSON text; `source` names it in messages (the asset path).
  static SkeletonLoadResult Parse(std::string_view json, std::string_view source);
  // Reads a file under the assets folder ("skeletons/fighter.json") and parses it.
  static SkeletonLoadResult LoadAsset(std::string_view relativePath);
};

// The process-wide cache of skeletons loaded from the assets folder.
class Skeletons {
 public:
  // The skeleton at `relativePath`, loaded on first use and kept for the process. Null when
  // it cannot be loaded; the reason is logged as one error line, once per path.
  static const SkeletonData* Load(std::string_view relativePath);
  // Starts parsing these files on worker threads, so a later Load of one only waits for
  // what is left. Start-up uses it to parse the large fighter skeleton while the first
  // scene is built. Paths already loaded or being parsed are skipped.
  static void Prefetch(std::initializer_list<std::string_view> relativePaths);
  // Forgets every cached skeleton (tests that switch asset roots), after waiting for any
  // prefetch. Nothing may still use them.
  static void ClearCache();
};

}  // namespace tb
