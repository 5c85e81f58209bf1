#include "app/practice_scene.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/match_services.h"
#include "app/menu_scene.h"
#include "common/config.h"
#include "common/object_pool.h"
#include "fighters/char_ui.h"
#include "fighters/fighter_prefabs.h"
#include "fighters/fighter_template.h"
#include "fighters/player.h"
#include "fighters/training_dummy.h"
#include "sound/audio_manager.h"
#include "match/camera_controller.h"
#include "match/game_manager.h"
#include "match/item.h"
#include "match/map.h"
#include "match/map_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "screens/pause_panel.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "progression/weapon_stat.h"

namespace tb {
namespace {

const Template& PlayerPf() {
  static const Template t("Practice/Player", [](GameObject& root) { BuildFighter<Player>(root); });
  return t;
}

const Template& DummyPf() {
  static const Template t("Practice/Dummy", [](GameObject& root) { BuildFighter<TrainingDummy>(root); });
  return t;
}

// Practice's own keys (the weapon rack), the start and the respawns.
class PracticeDirector final : public Component {
 public:
  void Start() override {
    // The arena exists by now (its manager made it while the scene awoke).
    SpawnPlayer();
    for (int i = 0; i < 3; ++i) SpawnDummy();
    if (auto* cam = SceneContext::Require<CameraController>("CameraController", "PracticeDirector")) cam->Settle();
    if (AudioManager::instance) {
      AudioManager::instance->StopAll();
      AudioManager::instance->PlayMusicMenu(true, true);
    }
  }

  void Update() override {
    GameManager* gm = SceneContext::Require<GameManager>("GameManager", "PracticeDirector");
    if (!gm) return;
    if (gm->gameState == GameState::None && waited_ >= 0) {
      waited_ += Time::DeltaTime();
      if (waited_ >= 1.0f) {  // a moment to look before the fight starts
        waited_ = -1;
        gm->gameState = GameState::Playing;
      }
    }
    if (Player* p = Player::instance(); p && p->IsLive()) {
      if (Input::GetKeyDown(KeyCode::Q)) NextWeapon(*p);
    }
    ShowWeaponChange();
    // The help line spans the reference width: in a window narrower than 16:9 the HUD fits
    // the width instead of the height, so nothing is cut off.
    if (hud) {
      const float wide = hud->referenceResolution.x / hud->referenceResolution.y;
      hud->matchWidthOrHeight = Screen::aspect() < wide ? 0.0f : 1.0f;
    }
    // Practice never ends: fallen dummies and a fallen player come back.
    respawnTimer_ += Time::DeltaTime();
    if (respawnTimer_ >= 2.0f) {
      respawnTimer_ = 0;
      if (!Player::instance()) SpawnPlayer();
      int bots = 0;
      for (MatchFighter* c : gm->characters) bots += c->entityType() == EntityType::Enemy;
      if (bots < 3) SpawnDummy();
      if (gm->gameState == GameState::End) {
        gm->gameState = GameState::Playing;
        gm->fakeDamage = false;
      }
    }
  }

  // Names the weapon in the player's hands for a moment whenever it changes (the rack, a
  // pickup, a throw), so Q never leaves the player guessing.
  Text* weaponTxt = nullptr;
  Canvas* hud = nullptr;
  static constexpr float kWeaponNameShown = 1.6f, kWeaponNameFade = 0.4f;

  void ShowWeaponChange() {
    if (!weaponTxt) return;
    Player* p = Player::instance();
    if (p && p->IsLive() && p->hasItemType != shownWeapon_) {
      shownWeapon_ = p->hasItemType;
      const WeaponStat* w = GameData::instance ? GameData::instance->GetWeapon(shownWeapon_) : nullptr;
      if (w && !w->name.empty()) {
        weaponTxt->SetText(w->name);
        weaponShownFor_ = 0;
        // A new fighter starts with its weapon: nothing to announce.
        if (announce_) weaponTxt->gameObject().SetActive(true);
      }
    }
    announce_ = p != nullptr;
    if (!p) shownWeapon_ = kNoWeaponSeen;
    if (!weaponTxt->gameObject().activeSelf()) return;
    weaponShownFor_ += Time::UnscaledDeltaTime();
    float fade = (weaponShownFor_ - kWeaponNameShown) / kWeaponNameFade;
    weaponTxt->SetAlpha(std::clamp(1 - fade, 0.0f, 1.0f));
    if (fade >= 1) weaponTxt->gameObject().SetActive(false);
  }

  void SpawnPlayer() {
    Vector2 at = FreeColumn(true);
    Player& p = *PlayerPf().Instantiate({at.x, at.y + 2, 0}).GetComponent<Player>();
    std::string skin = EquipmentUtil::GetCurrentPlayerSkinName();
    std::string name = PlayerPrefs::GetString(StringDefine::CURRENT_CHAR_NAME, "");
    if (name.empty()) name = "You";
    const Sprite* flag = nullptr;
    auto it = Config::NameFlagSprirePair.find(PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, "TeamLogo-Backgrounds-01_usa"));
    if (it != Config::NameFlagSprirePair.end()) flag = it->second;
    p.InitInfo(skin, name, false, flag);
    p.MoveBtnLeave();
    if (GameManager* gm = SceneContext::Require<GameManager>("GameManager", "PracticeDirector")) gm->characters.push_back(&p);
    if (auto* cam = SceneContext::Require<CameraController>("CameraController", "PracticeDirector")) cam->FollowRespawnedPlayer();
  }

  void SpawnDummy() {
    // The three colours the player does not wear, in turn.
    std::vector<std::string> colors;
    for (const char* c : {"Blue", "Purple", "Red", "Yellow"})
      if (EnumFromName<SkinColor>(c) != EquipmentUtil::GetCurrentPlayerColor()) colors.push_back(c);
    Vector2 at = FreeColumn(false);
    TrainingDummy& d = *DummyPf().Instantiate({at.x, at.y + 2, 0}).GetComponent<TrainingDummy>();
    std::string skin = colors[static_cast<size_t>(dummies_++) % colors.size()];
    if (Random::Range(0, 2) == 0)
      if (const SkinData* set = SkinData::Random(*EnumFromName<SkinColor>(skin))) skin = set->name;
    std::string name = "Dummy";
    if (!Config::CharNames.empty()) {
      auto it = Config::CharNames.begin();
      std::advance(it, Random::Range(0, static_cast<int>(Config::CharNames.size())));
      name = it->first;
    }
    const Sprite* flag = nullptr;
    if (!Config::NameFlagSprirePair.empty()) {
      auto it = Config::NameFlagSprirePair.begin();
      std::advance(it, Random::Range(0, static_cast<int>(Config::NameFlagSprirePair.size())));
      flag = it->second;
    }
    d.InitInfo(skin, name, true, flag);
    d.hp = d.currentHp = 40;
    d.currentAtk = 3;
    if (d.playerUI) d.playerUI->ShowHpSlider(d.hp, d.currentHp);
    if (GameManager* gm = SceneContext::Require<GameManager>("GameManager", "PracticeDirector")) gm->characters.push_back(&d);
  }

 private:
  // The weapon rack: each press hands the next weapon of the catalogue.
  void NextWeapon(Player& p) {
    if (!GameData::instance) return;
    auto& data = GameData::instance->weaponStats.data;
    if (data.empty()) return;
    rack_ = (rack_ + 1) % static_cast<int>(data.size());
    auto it = data.begin();
    std::advance(it, rack_);
    WeaponStat* weapon = &it->second;
    p.WeaponPickedEvent(weapon);
  }

  // A spawn column: the one nearest the middle for the player; for a dummy, one of the three
  // nearest the player, so the sparring starts close by and in view. Columns where a fighter
  // stands are skipped while others are left, so nobody lands on top of someone else.
  static Vector2 FreeColumn(bool forPlayer) {
    Map* map = SceneContext::Require<Map>("Map", "PracticeDirector");
    if (!map || map->maxPos.empty()) return {0, 0};
    std::vector<Vector2> columns;
    for (const auto& [x, pos] : map->maxPos) columns.push_back(pos);
    Vector2 from{0, 0};
    if (!forPlayer && Player::instance()) {
      // The player's floor is the top of its own column (it may still be dropping onto it).
      from.x = Player::instance()->transform().position().x;
      float best = std::numeric_limits<float>::max();
      for (Vector2 c : columns)
        if (std::abs(c.x - from.x) < best) {
          best = std::abs(c.x - from.x);
          from.y = c.y;
        }
    }
    // A dummy up on a ledge is half out of the view: columns on the player's own floor first.
    auto away = [&](Vector2 c) {
      return std::abs(c.x - from.x) + (forPlayer ? 0.0f : 3 * std::abs(c.y - from.y));
    };
    std::sort(columns.begin(), columns.end(), [&](Vector2 a, Vector2 b) { return away(a) < away(b); });
    std::vector<Vector2> free;
    for (Vector2 c : columns) {
      bool taken = false;
      if (GameManager* gm = SceneContext::Require<GameManager>("GameManager", "PracticeDirector"))
        for (MatchFighter* f : gm->characters)
          taken = taken || std::abs(f->transform().position().x - c.x) < kSpawnRoom;
      if (Player* p = Player::instance())
        taken = taken || std::abs(p->transform().position().x - c.x) < kSpawnRoom;
      if (!taken) free.push_back(c);
    }
    if (free.empty()) free = columns;  // a crowded arena: share a column rather than not spawn
    if (forPlayer) return free.front();
    size_t last = std::min(free.size(), size_t{3});
    return free[static_cast<size_t>(Random::Range(0, static_cast<int>(last)))];
  }

  // Horizontal room between a new fighter and anyone already standing (two plates side by side).
  static constexpr float kSpawnRoom = 2.2f;

  static constexpr ItemType kNoWeaponSeen = static_cast<ItemType>(-1);
  ItemType shownWeapon_ = kNoWeaponSeen;
  bool announce_ = false;
  float weaponShownFor_ = 0;
  float waited_ = 0;
  float respawnTimer_ = 0;
  int dummies_ = 0;
  int rack_ = 0;
};

}  // namespace

void RegisterPracticeScene(Engine& engine) { engine.scenes().Register("practice", BuildPracticeScene); }

void BuildPracticeScene(Engine& engine) {
  auto [cameraObject, manager] = BuildArenaShell(engine);

  auto& game = engine.CreateObject("GameManager").AddComponent<GameManager>();
  game.fakeDamage = false;
  game.practice = true;
  cameraObject.AddComponent<CameraController>();

  Canvas& hud = Ui::CreateCanvas(engine, "Practice HUD", 10);
  Text& help = Ui::CreateText(hud.transform(), "Help", Ui::kTopLeft, {24, -16}, {1100, 40},
                              "A/D move   Space jump (twice: high kick)   J attack (hold: charge)   K throw   "
                              "1 / 2 skills   Q next weapon   Esc pause",
                              22);
  help.alignment = TextAnchor::MiddleLeft;
  help.outlineWidth = 2;

  auto& director = engine.CreateObject("Practice").AddComponent<PracticeDirector>();
  Text& weapon = Ui::CreateText(hud.transform(), "Weapon", Ui::kTop, {0, -96}, {800, 64}, "", 44);
  weapon.outlineWidth = 3;
  weapon.gameObject().SetActive(false);
  director.weaponTxt = &weapon;
  director.hud = &hud;

  // Esc or Start pauses the round; there is nothing to give up, and the keys' line takes the
  // top of the screen, so no pause button.
  PausePanelOptions pause;
  pause.offerGiveUp = false;
  pause.pauseButton = false;
  pause.onSettings = OpenSettingsOverPause;
  if (engine.scenes().Has(kMenuScene))
    pause.onBackToMenu = [&engine] {
      if (ObjectPool::Instance) ObjectPool::Instance->ReleaseAll();
      engine.scenes().LoadScene(kMenuScene);
    };
  BuildPausePanel(engine, std::move(pause));
}

}  // namespace tb
