/*
 * Builds per-item profile keys by plain joining, so changing the format would orphan values
 * already saved.
 */
#include "progression/string_define.h"

namespace tb {

std::string StringDefine::Key(std::string_view prefix, int id) {
  std::string key(prefix);
  key += std::to_string(id);
  return key;
}

std::string StringDefine::Key(std::string_view prefix, std::string_view id) {
  std::string key(prefix);
  key += id;
  return key;
}

}  // namespace tb
