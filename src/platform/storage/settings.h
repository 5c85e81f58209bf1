#pragma once
// Settings: "settings.json" in the data folder, for values a packager or player sets outside
// the profile (service addresses, timeouts). A missing file means every default; a file that
// is not a JSON object is reported once and ignored. docs/settings.md lists the keys.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tb {

class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";

  Settings() = default;
  static Settings Load(const std::filesystem::path& folder);
  static Settings FromJson(std::string_view text, std::string_view origin);

  // The value when the key holds one of that type, else the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  double GetNumber(std::string_view key, double defaultValue) const;
  bool GetBool(std::string_view key, bool defaultValue) const;

 private:
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace tb
