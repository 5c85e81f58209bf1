#include "app/screens_preview_scene.h"

#include <string>
#include <vector>

#include "app/game_scene.h"
#include "fighters/character.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "progression/string_define.h"
#include "screens/chest_canvas.h"
#include "services/ad_base.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

enum class Preview { Win, Loss, Respawn, Chest };

// An advertisement that is watched to its end the moment it is asked for.
class PaidAtOnceNetwork final : public AdBase {
 public:
  bool ShowRewardedAd(Callback callback, const std::string& keyEvent, int lvl) override {
    ShowRewardedAdBase(std::move(callback), keyEvent, lvl);
    OnUserEarnedReward();
    return true;
  }
};

// Decides the match the way the preview asks, as soon as it has started.
class PreviewDirector final : public Component {
 public:
  Preview preview = Preview::Win;

  void Update() override {
    GameManager* gm = GameManager::instance();
    if (!gm || gm->gameState != GameState::Playing) return;
    if (!decided_) {
      decided_ = true;
      std::vector<Character*> bots;
      Character* player = nullptr;
      for (MatchFighter* f : gm->characters) {
        auto* c = dynamic_cast<Character*>(f);
        if (!c) continue;
        if (c->entityType() == EntityType::Player)
          player = c;
        else
          bots.push_back(c);
      }
      if (preview == Preview::Win || preview == Preview::Chest) {
        for (Character* b : bots) b->Die(true, false);
      } else if (preview == Preview::Loss) {
        if (player) player->Die(true, false);
        for (size_t i = 1; i < bots.size(); ++i) bots[i]->Die(true, false);
      } else if (player) {
        player->Die(true, false);
      }
    }
  }

 private:
  bool decided_ = false;
};

// Presses the chest's "Open" once it shows.
class ChestOpener final : public Component {
 public:
  void Update() override {
    if (pressed_) return;
    auto* chest = engine().FindObjectOfType<ChestCanvas>();
    if (chest && chest->adBtn && chest->adBtn->gameObject().activeInHierarchy()) {
      pressed_ = true;
      // Served by a network that pays at once, put in place only now: the ad facade lives
      // across scenes and fills in its own networks when it starts.
      static PaidAtOnceNetwork network;
      AdsManager* ads = AdsManager::instance;
      if (!ads) ads = &engine().CreateObject("AdsManager").AddComponent<AdsManager>();
      ads->ads = {&network};
      chest->adBtn->Press();
    }
  }

 private:
  bool pressed_ = false;
};

void BuildPreview(Engine& engine, Preview preview, int arena) {
  if (preview == Preview::Chest) PlayerPrefs::SetInt(StringDefine::PLAYER_WIN_MATCH_FOR_CHEST, 9);
  GameSceneOptions options;
  options.arena = arena;
  BuildGameScene(engine, options);
  engine.CreateObject("PreviewDirector").AddComponent<PreviewDirector>().preview = preview;
  if (preview == Preview::Chest) engine.CreateObject("ChestOpener").AddComponent<ChestOpener>();
}

}  // namespace

void RegisterScreensPreviewScenes(Engine& engine, int arena) {
  const struct {
    const char* name;
    Preview preview;
  } scenes[] = {{"end-win", Preview::Win}, {"end-loss", Preview::Loss}, {"respawn", Preview::Respawn},
                {"chest", Preview::Chest}};
  for (const auto& s : scenes)
    engine.scenes().Register(s.name, [preview = s.preview, arena](Engine& e) { BuildPreview(e, preview, arena); });
}

}  // namespace tb
