#pragma once
// Settings: "settings.json" in the data folder. It holds the values a packager sets outside
// the profile (service addresses, timeouts), read through Settings, and the player's own
// choices (volumes, window, frame pacing, screen shake, interface scale, key bindings), read
// and changed through SettingsStore. A missing file means every default; a file that does
// not parse is reported once, what could be read of it is kept, and the store writes it
// again whole. docs/settings.md lists the keys.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

  // The file did not parse (or was not an object): what it held up to the fault is kept.
  bool damaged() const { return damaged_; }
  const nlohmann::json& values() const { return values_; }
  nlohmann::json& values() { return values_; }

 private:
  nlohmann::json values_ = nlohmann::json::object();
  bool damaged_ = false;
};

// The player's choices, each with the game's behaviour as its default.
struct PlayerSettings {
  static constexpr float kMinUiScale = 0.8f, kMaxUiScale = 1.1f;  // past 1.1 the menu's corners meet
  static constexpr int kMinWindowWidth = 640, kMinWindowHeight = 360;
  static constexpr int kMaxWindowSide = 8192;
  // The frame caps a player may pick besides vsync (0).
  static constexpr int kFrameCaps[] = {30, 60, 120, 144};

  float musicVolume = 1, effectsVolume = 1;  // 0..1, under the profile's sound switch
  bool fullScreen = false;
  int windowWidth = 1280, windowHeight = 720;
  int frameCap = 0;        // 0: vsync where the driver has it, else 60 per second
  float screenShake = 1;   // 0 (off) .. 1 (full)
  float uiScale = 1;       // kMinUiScale .. kMaxUiScale
  bool showFps = false;
  bool reducedFlashing = false;
  bool showMarks = true;  // the colours' marks (circle, star, ...) on plates, avatars and pointers
  bool clockInSeconds = false;  // the match clock as seconds instead of ticks
  // The key and gamepad bindings the player changed (InputMap reads and writes them).
  nlohmann::json bindings = nlohmann::json::object();

  // Each value from `doc` when it is there with the right type, clamped to its range;
  // the default otherwise.
  static PlayerSettings FromJson(const nlohmann::json& doc);
  // How bright a flash may be (hit sparks, a skill's glare): toned down with reducedFlashing.
  float flashStrength() const { return reducedFlashing ? 0.35f : 1.0f; }
  // Writes the player's keys into `doc`, leaving every other key as it is.
  void WriteTo(nlohmann::json& doc) const;
  bool operator==(const PlayerSettings&) const = default;
};

// The settings file of one data folder: loads it once, keeps every key it held, and writes
// it again, atomically (beside, then renamed over), whenever the player changes something.
// Listeners hear every change so that it applies at once. A store without a folder keeps
// its values in memory; a read-only one (another copy of the game holds the folder) reads
// the file and never writes it.
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path folder = {}, bool writable = true);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const Settings& file() const { return file_; }
  const PlayerSettings& player() const { return player_; }

  // Applies the edit, saves and tells the listeners (nothing when it changed nothing).
  void Change(const std::function<void(PlayerSettings&)>& edit);
  // Writes the file now; false when it cannot (one error line until a write works again).
  bool Save();

  // `listener` hears every change, and once at once with the values as they stand.
  int Listen(std::function<void(const PlayerSettings&)> listener);
  void Unlisten(int id);

  // The store of the running game, null before the profile opens (and in most tests).
  static SettingsStore* Current();
  static void SetCurrent(SettingsStore* store);
  // The current store's flash strength, full without a store.
  static float FlashStrength() { return Current() ? Current()->player().flashStrength() : 1.0f; }

 private:
  void Notify();

  std::filesystem::path folder_;
  bool writable_ = true;
  bool writeFailed_ = false;
  Settings file_;
  PlayerSettings player_;
  struct Listener {
    int id;
    std::function<void(const PlayerSettings&)> fn;
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
};

}  // namespace tb
