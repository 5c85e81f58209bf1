#include "app/menu_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/match_services.h"
#include "app/replay_launcher.h"
#include "bots/enemy.h"
#include "common/config.h"
#include "match/arena_catalog.h"
#include "match/game_manager.h"
#include "match/map.h"
#include "match/map_manager.h"
#include "match/replay.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacing.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "progression/skin_data.h"
#include "screens/change_skin_popup.h"
#include "screens/history_screen.h"
#include "screens/lucky_spin_popup.h"
#include "screens/menu_screens.h"
#include "screens/menu_ui.h"
#include "screens/online_reward_view.h"
#include "screens/settings_screen.h"
#include "platform/storage/player_prefs.h"
#include "progression/string_define.h"
#include "platform/core/date_time.h"

namespace tb {
namespace {

// The arena behind the menu: a wide one whose middle floor suits a sparring crowd.
constexpr int kMenuArena = 5;
constexpr int kSparringBots = 3;
constexpr float kRespawnSeconds = 2.5f;
// Half the width of the stretch of floor the bots are put on, around the view's middle.
constexpr float kSpawnHalfWidth = 3;
// Closer than a match's view: the sparring is the picture.
constexpr float kMenuViewSize = 5.5f;
// How far from the middle a bot may walk before it turns back.
constexpr float kStageHalfWidth = 3;

const Template& MenuEnemyPf() {
  static const Template t("Menu/Enemy", Enemy::BuildTemplate);
  return t;
}

// Keeps three bots sparring in the middle of the view for as long as the menu shows: blows
// do not hurt there, a bot that falls out is replaced, and the bout never ends.
class MenuStage final : public Component {
 public:
  Camera* camera = nullptr;

  void Start() override {
    Frame();
    for (int i = 0; i < kSparringBots; ++i) Spawn(i);
  }

  // The view drifts after the crowd, so the bout stays in the open middle of the menu.
  void LateUpdate() override {
    GameManager* gm = SceneContext::Require<GameManager>("GameManager", "MenuStage");
    if (!camera || !gm || gm->characters.size() == 0 || maxX_ < minX_) return;
    float sum = 0;
    int n = 0;
    for (MatchFighter* f : gm->characters) {
      sum += f->transform().position().x;
      ++n;
    }
    const float want = std::clamp(sum / static_cast<float>(n), minX_, maxX_);
    Vector3 at = camera->transform().position();
    at.x += (want - at.x) * std::min(1.0f, Time::DeltaTime() * kFollowRate);
    camera->transform().SetPosition(at);
  }

  void Update() override {
    GameManager* gm = SceneContext::Require<GameManager>("GameManager", "MenuStage");
    if (!gm) return;
    if (gm->gameState == GameState::End) gm->gameState = GameState::Playing;
    gm->fakeDamage = true;
    // A bot walking off the stage turns back to the bout.
    for (MatchFighter* f : gm->characters) {
      auto* bot = dynamic_cast<Enemy*>(f);
      if (!bot || bot->characterState != CharacterState::Move || !bot->IsOnGround()) continue;
      const float off = bot->transform().position().x - middleX_;
      if (std::abs(off) > kStageHalfWidth && (off > 0) == bot->facingRight) bot->Flip();
    }
    if (static_cast<int>(gm->characters.size()) >= kSparringBots) {
      waited_ = 0;
      return;
    }
    waited_ += Time::DeltaTime();
    if (waited_ >= kRespawnSeconds) {
      waited_ = 0;
      Spawn(spawned_);
    }
  }

 private:
  // The camera over the arena's middle, its bottom on the arena's lower limit.
  void Frame() {
    // Found, not required: with no arena in the catalogue the menu stands on the sky alone.
    Map* map = Map::instance();
    if (!camera || !map || !map->minTf || !map->maxTf) return;
    const Vector3 lo = map->minTf->transform().position(), hi = map->maxTf->transform().position();
    camera->orthographicSize = kMenuViewSize;
    const float size = kMenuViewSize;
    middleX_ = (lo.x + hi.x) / 2;
    const float halfWidth = size * camera->aspect();
    minX_ = lo.x + halfWidth;
    maxX_ = hi.x - halfWidth;
    if (maxX_ < minX_) minX_ = maxX_ = middleX_;
    camera->transform().SetPosition({middleX_, std::min(hi.y - size, lo.y + size), -10});
  }

  void Spawn(int k) {
    Map* map = Map::instance();
    GameManager* gm = SceneContext::Require<GameManager>("GameManager", "MenuStage");
    if (!map || !gm || map->maxPos.empty()) return;
    std::vector<Vector2> near;
    for (const auto& [cell, at] : map->maxPos)
      if (std::abs(at.x - middleX_) <= kSpawnHalfWidth) near.push_back(at);
    if (near.empty())
      for (const auto& [cell, at] : map->maxPos) near.push_back(at);
    const Vector2 at = near[static_cast<size_t>(Random::Range(0, static_cast<int>(near.size())))];
    GameObject& o = MenuEnemyPf().Instantiate({at.x + 0.5f, at.y + 2, 0});
    auto* bot = o.GetComponent<Enemy>();
    if (!bot) return;
    bot->isMenu = true;
    static constexpr SkinColor kColours[] = {SkinColor::Blue, SkinColor::Purple, SkinColor::Yellow, SkinColor::Red};
    const SkinColor colour = kColours[k % 4];
    std::string skin(EnumName(colour));
    if (k % 2 == 0)
      if (const SkinData* set = SkinData::Random(colour)) skin = set->name;
    std::string name(EnumName(colour));
    std::vector<const std::string*> fresh;  // names nobody on the stage has
    for (const auto& [candidate, unused] : Config::CharNames) {
      bool taken = false;
      for (MatchFighter* f : gm->characters)
        if (auto* c = dynamic_cast<Character*>(f); c && c->playerName == candidate) taken = true;
      if (!taken) fresh.push_back(&candidate);
    }
    if (!fresh.empty()) name = *fresh[static_cast<size_t>(Random::Range(0, static_cast<int>(fresh.size())))];
    const Sprite* flag = nullptr;
    if (!Config::NameFlagSprirePair.empty()) {
      auto it = Config::NameFlagSprirePair.begin();
      std::advance(it, Random::Range(0, static_cast<int>(Config::NameFlagSprirePair.size())));
      flag = it->second;
    }
    bot->InitInfo(skin, name, true, flag);
    // Sparring partners: they go for each other and keep clear of the holes and the lava.
    bot->FocusPlayer(false, true);
    bot->attackBot = true;
    bot->avoidTrapLava = bot->avoidDieLayer = true;
    gm->characters.push_back(bot);
    ++spawned_;
  }

  static constexpr float kFollowRate = 0.8f;  // of the way per second
  float middleX_ = 0;
  float minX_ = 0, maxX_ = -1;  // where the view's middle may go
  float waited_ = 0;
  int spawned_ = 0;
};

// Opens a screen of the menu once the scene runs, as a press would.
class OpenScreen final : public Component {
 public:
  enum class Which { Upgrade, NameAndFlag, History, Settings, SettingsControls, SettingsRemap };
  MenuScreens screens;
  Which which = Which::Upgrade;
  void Start() override {
    if (!screens.menu) return;
    switch (which) {
      case Which::NameAndFlag:
        screens.menu->OnEditNameClicked();
        screens.menu->OnFlagEditClicked();
        break;
      case Which::Upgrade:
        screens.menu->UpgradeBtnClicked();
        break;
      case Which::History:
        screens.menu->HistoryBtnClicked();
        break;
      default:
        if (screens.settingsBtn) screens.settingsBtn->Press();
        break;
    }
  }
  // The controls page shows a swap made through its dialog (K, Throw's key, pressed for
  // Attack); the remap picture leaves the dialog up.
  void Update() override {
    if (which != Which::SettingsControls && which != Which::SettingsRemap) return;
    SettingsScreen* settings = engine().FindObjectOfType<SettingsScreen>();
    InputSystem* input = InputSystem::Current();
    if (!settings || !input) return;
    ++frames_;
    if (frames_ == 2) {
      settings->ShowPage(SettingsScreen::Page::Controls);
      settings->StartRebind("Attack", 0);
    }
    if (which != Which::SettingsControls) return;
    if (frames_ == 4) input->InjectKey(KeyCode::K, true);
    if (frames_ == 5) input->InjectKey(KeyCode::K, false);
  }

 private:
  int frames_ = 0;
};

void OpenOnStart(Engine& engine, const MenuScreens& screens, OpenScreen::Which which) {
  auto& open = engine.CreateObject("OpenScreen").AddComponent<OpenScreen>();
  open.screens = screens;
  open.which = which;
}

}  // namespace

void RegisterMenuScene(Engine& engine) {
  engine.scenes().Register(kMenuScene, [](Engine& e) { BuildMenuScene(e); });
  // The menu with one of its screens open, for a look or a picture.
  using Which = OpenScreen::Which;
  engine.scenes().Register("upgrade", [](Engine& e) { OpenOnStart(e, BuildMenuScene(e), Which::Upgrade); });
  engine.scenes().Register("name-flag", [](Engine& e) { OpenOnStart(e, BuildMenuScene(e), Which::NameAndFlag); });
  engine.scenes().Register("history", [](Engine& e) { OpenOnStart(e, BuildMenuScene(e), Which::History); });
  engine.scenes().Register("settings", [](Engine& e) { OpenOnStart(e, BuildMenuScene(e), Which::Settings); });
  engine.scenes().Register("settings-controls",
                           [](Engine& e) { OpenOnStart(e, BuildMenuScene(e), Which::SettingsControls); });
  engine.scenes().Register("settings-remap", [](Engine& e) { OpenOnStart(e, BuildMenuScene(e), Which::SettingsRemap); });
  // The second play-time gift counting down (the first was claimed ten minutes ago), its
  // set showing off its moves.
  engine.scenes().Register("online-reward", [](Engine& e) {
    PlayerPrefs::SetInt(StringDefine::LAST_RECEIVED_ONLINE_REWARD, 1);
    PlayerPrefs::SetString(StringDefine::LAST_LOGOUT,
                           DateTime::Now().AddMinutes(-10).Format(OnlineRewardView::kMomentFormat));
    BuildMenuScene(e);
  });
}

MenuScreens BuildMenuScene(Engine& engine) {
  auto [cameraObject, manager] = BuildArenaShell(engine);
  auto found = ArenaCatalog::arenas().find(kMenuArena);
  const Template* arena = found != ArenaCatalog::arenas().end() ? found->second : ArenaCatalog::tutorial();
  if (arena) {
    manager.realMap = false;  // it only picks the sky; the arena is the menu's own
    arena->Instantiate();
  }

  auto& game = engine.CreateObject("GameManager").AddComponent<GameManager>();
  game.fullCharacter = false;  // the stage places its own bots
  game.practice = true;         // sparring: no match is counted, no blow earns anything
  for (SkinColor c : {SkinColor::Blue, SkinColor::Purple, SkinColor::Red, SkinColor::Yellow})
    game.characterInfoes.push_back({c, std::string(EnumName(c)), 0});
  auto& stage = engine.CreateObject("MenuStage").AddComponent<MenuStage>();
  stage.camera = cameraObject.GetComponent<Camera>();

  MenuScreens screens = BuildMenuScreens(engine);
  // A kept match from the history plays in the replay player while the menu waits.
  if (screens.history) {
    auto& launcher = stage.gameObject().AddComponent<ReplayLauncher>();
    screens.history->onWatch = [&launcher](const std::string& id) {
      if (!PlayerPrefs::path().empty()) launcher.Launch(ReplayFileOf(PlayerPrefs::path().parent_path(), id));
    };
  }
  // The wardrobe and the lucky spin: over the menu, under the reward popup that announces the
  // spin's prizes; the menu's own keys wait while either shows.
  ChangeSkinPopupView& wardrobe = BuildChangeSkinPopup(*screens.popupRoot);
  LuckySpinPopupView& spin = BuildLuckySpinPopup(*screens.popupRoot);
  screens.popupRoot->gameObject().AddComponent<WardrobeAdLink>().wardrobe = &wardrobe;
  screens.menu->changeSkinPopup = &wardrobe;
  screens.menu->luckySpinPopup = &spin;
  screens.navigator->overlays.push_back(&wardrobe.panelObject());
  screens.navigator->overlays.push_back(&spin.panelObject());
  // Left alone, the menu is drawn at an idle pace; a turning wheel keeps the full one.
  stage.gameObject().AddComponent<IdlePacing>();
  spin.panelObject().AddComponent<IdlePacing>().allow = false;
  return screens;
}

}  // namespace tb
