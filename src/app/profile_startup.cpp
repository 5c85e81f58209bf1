#include "app/profile_startup.h"

#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/embedded_remote_config.h"
#include "platform/services/http_client.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/number_format.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/settings.h"
#include "progression/remote_config_controller.h"

namespace tb {
namespace {

// Writes the profile values held while another copy of the game had the store, a few times a
// second; a frame with nothing held costs one check.
class HeldPrefsFlushSystem final : public EngineSystem {
 public:
  void OnFrameEnd() override {
    if (PlayerPrefs::pendingCount() == 0 || PlayerPrefs::readOnly()) return;
    if (++frames_ % kEveryFrames == 0) PlayerPrefs::Flush();
  }

 private:
  static constexpr int kEveryFrames = 15;
  int frames_ = 0;
};

}  // namespace

double RemoteConfigTimeoutSeconds(const Settings& settings) {
  double asked = settings.GetNumber("remoteConfigTimeoutSeconds", kDefaultHttpTimeoutSeconds);
  double used = HttpTimeoutSeconds(asked);
  if (!(used == asked)) {
    char line[160];
    std::snprintf(line, sizeof line, "Settings: remoteConfigTimeoutSeconds %g is outside %g to %g seconds; using %g",
                  asked, kMinHttpTimeoutSeconds, kMaxHttpTimeoutSeconds, used);
    Log::Error(line);
  }
  return used;
}

ProfileStartup::ProfileStartup(Engine& engine, std::string_view dataDir, const ServiceOptions& services, bool fresh) {
  std::string error;
  std::filesystem::path settingsFolder;
  if (fresh) {
    PlayerPrefs::OpenInMemory();
  } else if (DataFolder::Prepare(dataDir, folder_, error)) {
    settingsFolder = folder_;
    lock_ = std::make_unique<DataFolderLock>(folder_);
    if (lock_->inUse()) {
      // Another copy plays on this profile: this one touches none of the folder's files.
      Log::Error("tilebrawl: the profile in " + folder_.string() + " is in use by another copy of the game" +
                 (lock_->holder().empty() ? "" : " (process " + lock_->holder() + ")") +
                 "; this run plays on a profile in memory and saves nothing");
      folder_.clear();
      PlayerPrefs::OpenInMemory();
    } else {
      if (!lock_->held()) Log::Info("tilebrawl: " + lock_->problem() + "; playing without a hold on the folder");
      PlayerPrefs::Open(folder_);
    }
  } else {
    Log::Error("tilebrawl: " + error + "; this run keeps its profile in memory only");
    folder_.clear();
    PlayerPrefs::OpenInMemory();
  }

  // The player's own locale decides how numbers read; C and POSIX read like the invariant one.
  if (auto format = NumberFormat::FromLocale("")) NumberFormat::SetDevice(*format);

  Settings settings = settingsFolder.empty() ? Settings() : Settings::Load(settingsFolder);
  EmbeddedRemoteConfigDef def;
  def.dataFolder = folder_;
  def.url = settings.GetString("remoteConfigUrl", "");
  def.timeoutSeconds = RemoteConfigTimeoutSeconds(settings);
  remoteConfig_ = std::make_unique<EmbeddedRemoteConfig>(def);
  RemoteConfigController::SetService(remoteConfig_.get());
  MainThreadQueueSystem::EnsureOn(engine);
  if (!engine.GetSystem<HeldPrefsFlushSystem>()) engine.AddSystem<HeldPrefsFlushSystem>();
  services_ = std::make_unique<ServiceStartup>(engine, folder_, settings, services);
}

ProfileStartup::~ProfileStartup() {
  if (RemoteConfigController::service() == remoteConfig_.get()) RemoteConfigController::SetService(nullptr);
  services_.reset();
  remoteConfig_.reset();
  PlayerPrefs::Close();
  lock_.reset();  // only once the profile is closed
}

}  // namespace tb
