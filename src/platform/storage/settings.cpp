/*
 * Reads the settings file into one parsed JSON object and answers typed lookups from it. Load
 * passes the file's text to FromJson, and a missing, unreadable or malformed file ends in a
 * Settings with an empty object, so callers need no error path.
 */
#include "platform/storage/settings.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace tb {

Settings Settings::Load(const std::filesystem::path& folder) {
  std::filesystem::path file = folder / kFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    Log::Error("Settings: cannot read " + file.string() + "; using the defaults");
    return {};
  }
  return FromJson(text.str(), file.string());
}

Settings Settings::FromJson(std::string_view text, std::string_view origin) {
  Settings settings;
  // The last argument turns exceptions off: broken text gives a discarded value, which the next
  // test catches together with valid JSON of another shape, such as a list.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Settings: " + std::string(origin) + " is not a JSON object; using the defaults");
    return settings;
  }
  settings.values_ = std::move(doc);
  return settings;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

double Settings::GetNumber(std::string_view key, double defaultValue) const {
  auto it = values_.find(key);
  // Integers count as numbers too, so 5 reads as 5.0.
  if (it == values_.end() || !it->is_number()) return defaultValue;
  return it->get<double>();
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_boolean()) return defaultValue;
  return it->get<bool>();
}

}  // namespace tb
