/*
 * Builds the HUD match scene and runs its matches one after another. BuildGameHudScene lays out
 * the arena, the GameManager, the camera controller, a HudMatchDirector and then the HUD. The
 * director's Start spawns the player and the dummies and enters each in the manager's character
 * list and avatar table. Its Update then watches the manager's state, and some seconds after the
 * match ends it loads the same scene again, which runs the whole path anew.
 */
#include "app/game_hud_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/match_services.h"
#include "common/config.h"
#include "common/object_pool.h"
#include "fighters/fighter_prefabs.h"
#include "fighters/fighter_template.h"
#include "fighters/player.h"
#include "fighters/training_dummy.h"
#include "hud/game_hud_builder.h"
#include "hud/game_ui.h"
#include "sound/audio_manager.h"
#include "match/camera_controller.h"
#include "match/game_manager.h"
#include "match/map.h"
#include "match/map_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/storage/player_prefs.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/string_define.h"

namespace tb {
namespace {

// The template is a function-local static, built on the first call and reused by later loads of
// the scene; the dummy's below works the same way.
const Template& HudPlayerPf() {
  static const Template t("GameHud/Player", [](GameObject& root) { BuildFighter<Player>(root); });
  return t;
}

const Template& HudDummyPf() {
  static const Template t("GameHud/Dummy", [](GameObject& root) { BuildFighter<TrainingDummy>(root); });
  return t;
}

// Puts the fighters on the arena before the HUD starts, and hands over to the next match.
// The flag the menu stores before a first match.
constexpr const char* kDefaultFlag = "TeamLogo-Backgrounds-01_usa";

class HudMatchDirector final : public Component {
 public:
  static constexpr float kNextMatchSeconds = 3;

  void Start() override {
    GameManager* found = SceneContext::Require<GameManager>("GameManager", "HudMatchDirector");
    if (!found) return;
    GameManager& gm = *found;
    std::vector<Vector2> columns = Columns();
    size_t next = 0;
    // Hands out columns in order and wraps round when there are fewer columns than fighters: with
    // three, the fourth fighter gets index 3 % 3 = 0, the player's own column. With no columns
    // everyone starts from the origin.
    auto column = [&] { return columns.empty() ? Vector2{0, 0} : columns[next++ % columns.size()]; };

    const std::string skin = EquipmentUtil::GetCurrentPlayerSkinName();
    const SkinColor playerColor = EquipmentUtil::GetCurrentPlayerColor();
    Vector2 at = column();
    Player& p = *HudPlayerPf().Instantiate({at.x, at.y + 2, 0}).GetComponent<Player>();
    std::string name = PlayerPrefs::GetString(StringDefine::CURRENT_CHAR_NAME, "");
    p.InitInfo(skin, name.empty() ? "You" : name, false, Flag(PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, kDefaultFlag)));
    p.MoveBtnLeave();
    gm.characters.push_back(&p);
    gm.skinAvatarSprites[playerColor] = EquipmentUtil::GetAvatar(skin);

    // The player's colour is left out, so a Blue player meets Purple, Red and Yellow, and no two
    // fighters share an entry in the avatar table.
    for (SkinColor color : {SkinColor::Blue, SkinColor::Purple, SkinColor::Red, SkinColor::Yellow}) {
      if (color == playerColor) continue;
      at = column();
      TrainingDummy& d = *HudDummyPf().Instantiate({at.x, at.y + 2, 0}).GetComponent<TrainingDummy>();
      std::string colorName(EnumName(color));
      d.InitInfo(colorName, BotName(), true, RandomFlag());
      // Set after InitInfo, so these values stand whatever it stored; both health fields change
      // together to keep the dummy at full health.
      d.hp = d.currentHp = 40;
      d.currentAtk = 3;
      gm.characters.push_back(&d);
      gm.skinAvatarSprites[color] = EquipmentUtil::GetAvatar(colorName);
    }
  }

  // Time adds up only in frames where the manager reports End, so the delay counts from the end of
  // the match and not from the start of the scene.
  void Update() override {
    GameManager* gm = SceneContext::Require<GameManager>("GameManager", "HudMatchDirector");
    if (!gm || gm->gameState != GameState::End) return;
    ended_ += Time::DeltaTime();
    if (ended_ >= kNextMatchSeconds && !loading_) {
      // Latches the request: ended_ stays past the limit, so without the flag a further Update
      // before the scene is replaced would ask for the load again.
      loading_ = true;
      if (ObjectPool::Instance) ObjectPool::Instance->ReleaseAll();
      engine().scenes().LoadScene(kGameHudScene);
    }
  }

 private:
  // Spawn columns nearest the middle first, so the fight starts close together.
  static std::vector<Vector2> Columns() {
    std::vector<Vector2> out;
    const Map* map = SceneContext::Require<Map>("Map", "HudMatchDirector");
    if (!map) return out;
    for (const auto& [x, pos] : map->maxPos) out.push_back(pos);
    // Distance from x = 0 decides, whichever the side: -3, 1, 5 becomes 1, -3, 5. Columns equally
    // far out, such as -2 and 2, may come in either order.
    std::sort(out.begin(), out.end(), [](Vector2 a, Vector2 b) { return std::abs(a.x) < std::abs(b.x); });
    return out;
  }

  // An unknown name gives null and, since find is used, adds no entry to the shared table.
  static const Sprite* Flag(const std::string& name) {
    auto it = Config::NameFlagSprirePair.find(name);
    return it == Config::NameFlagSprirePair.end() ? nullptr : it->second;
  }

  static const Sprite* RandomFlag() {
    // An empty table has no entry to dereference, so it must be caught before the iterator is
    // advanced.
    if (Config::NameFlagSprirePair.empty()) return nullptr;
    auto it = Config::NameFlagSprirePair.begin();
    std::advance(it, Random::Range(0, static_cast<int>(Config::NameFlagSprirePair.size())));
    return it->second;
  }

  static std::string BotName() {
    if (Config::CharNames.empty()) return "Dummy";
    auto it = Config::CharNames.begin();
    std::advance(it, Random::Range(0, static_cast<int>(Config::CharNames.size())));
    return it->first;
  }

  float ended_ = 0;
  bool loading_ = false;
};

}  // namespace

void RegisterGameHudScene(Engine& engine) { engine.scenes().Register(kGameHudScene, BuildGameHudScene); }

void BuildGameHudScene(Engine& engine) {
  auto [cameraObject, manager] = BuildArenaShell(engine);

  // Must exist by the time the director starts, as its Start gives up without a manager. No
  // fighter prefabs are set on it here because the director spawns the fighters itself.
  auto& game = engine.CreateObject("GameManager").AddComponent<GameManager>();
  game.fakeDamage = false;
  cameraObject.AddComponent<CameraController>();

  // The fighters and their avatars are in place before the HUD starts.
  engine.CreateObject("HudMatch").AddComponent<HudMatchDirector>();
  BuildGameHud(engine);
}

}  // namespace tb
