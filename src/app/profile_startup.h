#pragma once
// ProfileStartup: what the game needs before its first scene to remember the player: the data
// folder, the saved profile opened there, the settings file, the device's number format, and
// the remote-configuration service the tuning talks to, and the other outside services (kept
// alive by this object).

#include <filesystem>
#include <memory>
#include <string_view>

#include "app/service_startup.h"

namespace tb {

class DataFolderLock;
class Engine;
class EmbeddedRemoteConfig;
class Settings;
class SettingsStore;

// The "remoteConfigTimeoutSeconds" setting as the transfer will use it: a value outside what
// a transfer allows (1 to 30 s) is replaced by the nearest bound, with one error line.
double RemoteConfigTimeoutSeconds(const Settings& settings);

class ProfileStartup {
 public:
  // `dataDir`: the --data-dir value, empty for the user's data folder. Never fails: without a
  // usable folder, or while another copy of the game holds it, the profile lives in memory
  // for this run (logged). `fresh`: a new profile in
  // memory whatever the folder (a self-playing run must neither touch nor depend on the
  // player's own).
  ProfileStartup(Engine& engine, std::string_view dataDir, const ServiceOptions& services = {}, bool fresh = false);
  ~ProfileStartup();
  ProfileStartup(const ProfileStartup&) = delete;
  ProfileStartup& operator=(const ProfileStartup&) = delete;

  const std::filesystem::path& dataFolder() const { return folder_; }
  EmbeddedRemoteConfig& remoteConfig() const { return *remoteConfig_; }
  // The settings file of the folder (the player's choices and the packager's keys).
  SettingsStore& settings() const { return *settings_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<DataFolderLock> lock_;
  std::unique_ptr<SettingsStore> settings_;
  int settingsListener_ = 0;
  std::unique_ptr<EmbeddedRemoteConfig> remoteConfig_;
  std::unique_ptr<ServiceStartup> services_;
};

}  // namespace tb
