#include "app/profile_startup.h"

#include <cstdio>
#include <string>

#include "app/fps_counter.h"
#include "fighters/fighter_look.h"
#include "match/game_manager.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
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

// While a match is in play its profile writes (the skill stock, picked-up coins) are held and
// written every few seconds, and all at once when the match is decided: a frame of the fight
// touches no file. Otherwise it writes the values held while another copy of the game had the
// store, a few times a second. A frame with nothing held costs one check.
class HeldPrefsFlushSystem final : public EngineSystem {
 public:
  void OnFrameEnd() override {
    // A menu's sparring or a practice round earns nothing: what the player buys there is written at once.
    const GameManager* gm = GameManager::instance();
    const bool playing = gm && !gm->practice && gm->gameState == GameState::Playing;
    if (playing != PlayerPrefs::holdingWrites()) PlayerPrefs::HoldWrites(playing);  // ending: written now
    if (PlayerPrefs::pendingCount() == 0 || PlayerPrefs::readOnly()) {
      heldSince_ = -1;
      return;
    }
    if (playing) {
      const double now = Time::UnscaledTime();
      if (heldSince_ < 0) heldSince_ = now;
      if (now - heldSince_ < kMatchHoldSeconds) return;
      heldSince_ = -1;
      PlayerPrefs::Flush();
      return;
    }
    if (++frames_ % kEveryFrames == 0) PlayerPrefs::Flush();
  }
  ~HeldPrefsFlushSystem() override { PlayerPrefs::HoldWrites(false); }

 private:
  static constexpr int kEveryFrames = 15;
  static constexpr double kMatchHoldSeconds = 3;
  int frames_ = 0;
  double heldSince_ = -1;
};

// What the engine itself takes from the player's settings: the bindings, the interface scale
// and the FPS counter (the sound service and the window follow the settings themselves).
void ApplySettings(Engine& engine, const PlayerSettings& p) {
  if (auto* input = engine.GetSystem<InputSystem>()) input->map().ApplyActionsJson(p.bindings);
  Canvas::SetUserScale(p.uiScale);
  if (auto* fps = engine.GetSystem<FpsCounter>(); fps && fps->shown() != p.showFps) fps->SetShown(p.showFps);
  FighterLook::SetMarksShown(p.showMarks);
}

}  // namespace

double RemoteConfigTimeoutSeconds(const Settings& settings) {
  double asked = settings.GetNumber("remoteConfigTimeoutSeconds", kDefaultHttpTimeoutSeconds);
  double used = HttpTimeoutSeconds(asked);
  // NaN equals nothing, so a NaN setting is reported here too.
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

  // The settings are read where the profile lives, and written only by the copy that holds it.
  settings_ = std::make_unique<SettingsStore>(settingsFolder, !folder_.empty());
  SettingsStore::SetCurrent(settings_.get());
  // Added here, not when first asked for: a change comes in the middle of a frame's systems.
  if (!engine.GetSystem<FpsCounter>()) engine.AddSystem<FpsCounter>(engine);
  settingsListener_ = settings_->Listen([&engine](const PlayerSettings& p) { ApplySettings(engine, p); });
  const Settings& settings = settings_->file();
  EmbeddedRemoteConfigDef def;
  def.dataFolder = folder_;
  // An offline device asks nothing of anyone, the tuning included: it plays on what it has.
  const bool reachable = settings.GetBool("networkReachable", true);
  if (reachable) def.url = settings.GetString("remoteConfigUrl", "");
  def.timeoutSeconds = RemoteConfigTimeoutSeconds(settings);
  remoteConfig_ = std::make_unique<EmbeddedRemoteConfig>(def);
  RemoteConfigController::SetService(remoteConfig_.get());
  MainThreadQueueSystem::EnsureOn(engine);
  if (!engine.GetSystem<HeldPrefsFlushSystem>()) engine.AddSystem<HeldPrefsFlushSystem>();
  services_ = std::make_unique<ServiceStartup>(engine, folder_, settings, services);
}

ProfileStartup::~ProfileStartup() {
  if (settings_) settings_->Unlisten(settingsListener_);
  if (SettingsStore::Current() == settings_.get()) SettingsStore::SetCurrent(nullptr);
  Canvas::SetUserScale(1);
  FighterLook::SetMarksShown(true);
  if (RemoteConfigController::service() == remoteConfig_.get()) RemoteConfigController::SetService(nullptr);
  services_.reset();
  remoteConfig_.reset();
  PlayerPrefs::Close();
  lock_.reset();  // only once the profile is closed
}

}  // namespace tb
