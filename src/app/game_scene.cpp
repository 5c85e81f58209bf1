#include "app/game_scene.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "app/autopilot_sense.h"
#include "app/match_services.h"
#include "app/replay_session.h"
#include "app/menu_scene.h"
#include "bots/enemy.h"
#include "common/config.h"
#include "common/match_random.h"
#include "common/object_pool.h"
#include "fighters/character.h"
#include "fighters/fighter_template.h"
#include "fighters/player.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "hud/game_hud_builder.h"
#include "hud/game_ui.h"
#include "hud/hud_panels.h"
#include "hud/skill_bar.h"
#include "match/arena_catalog.h"
#include "sound/audio_manager.h"
#include "match/camera_controller.h"
#include "match/game_manager.h"
#include "match/item.h"
#include "match/map_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_button_binding.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "progression/profile_values.h"
#include "screens/end_game_screen.h"
#include "screens/end_screen_pilot.h"
#include "screens/match_history_recorder.h"
#include "screens/match_screens.h"
#include "screens/pause_panel.h"
#include "progression/equipment_util.h"
#include "progression/player_data.h"
#include "progression/string_define.h"

namespace tb {
namespace {

const Template& MatchPlayerPf() {
  static const Template t("Game/Player", [](GameObject& root) { BuildFighter<Player>(root); });
  return t;
}

const Template& MatchEnemyPf() {
  static const Template t("Game/Enemy", Enemy::BuildTemplate);
  return t;
}

// The flag the menu stores before a first match.
constexpr const char* kMatchDefaultFlag = "TeamLogo-Backgrounds-01_usa";

// Plays the player's fighter the way a person does: it holds and taps the HUD's buttons
// with injected touches, so everything from the touch to the fighter runs as for a person.
// It walks to the nearest other fighter, strikes when close, and jumps when it is stuck.
class MatchAutopilot final : public Component {
 public:
  static constexpr float kReach = 1.3f;
  static constexpr float kStuckSeconds = 0.4f;
  static constexpr float kAdChaseSeconds = 6;

  PilotInput pilot_ = PilotInput::Touch;

  void Update() override {
    GameUI* ui = SceneContext::Require<GameUI>("GameUI", "MatchAutopilot");
    ui_ = ui;
    GameManager* gm = SceneContext::Require<GameManager>("GameManager", "MatchAutopilot");
    InputSystem* input = InputSystem::Current();
    Player* p = Player::instance();
    if (!ui || !gm || !input) return;
    if (gm->gameState != GameState::Playing || !p || !p->IsLive()) {
      ReleaseAll(*input);
      return;
    }
    const Vector3 at = p->transform().position();
    const MatchFighter* target = Nearest(*gm, *p);
    // Low on health it walks to a resting apple first, striking whoever stands in its way.
    const Item* apple = AutopilotSense::HealthItemToFetch(*gm, *p);
    Component* move = nullptr;
    bool strike = false;
    float moveDx = 0;
    if (target) {
      const float dx = target->transform().position().x - at.x;
      const float dy = target->transform().position().y - at.y;
      if (std::abs(dx) > kReach * 0.8f || std::abs(dy) > 1.5f) {
        move = MoveArrow(*ui, dx < 0);
        moveDx = dx;
      } else {
        strike = true;
      }
      if (strike && (dx < 0) == p->facingRight) move = MoveArrow(*ui, dx < 0);  // turn first
    }
    if (apple && !strike) {
      moveDx = apple->transform().position().x - at.x;
      move = MoveArrow(*ui, moveDx < 0);
    }
    // Early on, with nobody in reach, it walks to the free advertisement weapon; after a few
    // seconds of trying it gives up on it for the match.
    bool reachUp = false;
    const Item* adWeapon = adChase_ < kAdChaseSeconds ? AutopilotSense::AdWeaponToFetch(*gm, *p) : nullptr;
    if (adWeapon && !strike && !apple) {
      adChase_ += Time::DeltaTime();
      moveDx = adWeapon->transform().position().x - at.x;
      move = std::abs(moveDx) > 0.2f ? MoveArrow(*ui, moveDx < 0) : nullptr;
      // Under it: up, and once more at the top of the jump.
      const float above = adWeapon->transform().position().y - at.y;
      reachUp = std::abs(moveDx) < 0.6f && above > 0.8f && (p->IsOnGround() || (p->rb2D() && p->rb2D()->velocity().y < 1));
    }
    Hold(*input, kMoveTouch, move, held_);
    // Taps: down one frame, up the next. Close in, a ready skill goes first; a few steps off
    // on the same level, a held weapon is thrown.
    Button* skill = strike ? ReadySkillButton() : nullptr;
    Tap(*input, kSkillTouch, skill, skillDown_);
    Tap(*input, kAttackTouch, strike && !skill ? ui->lightAttackBtn : nullptr, attackDown_);
    bool throwIt = false;
    if (target && p->hasItemType != ItemType::None && ui->heavyAttackBtn && ui->heavyAttackBtn->interactable()) {
      const float dx = target->transform().position().x - at.x;
      const float dy = target->transform().position().y - at.y;
      throwIt = std::abs(dx) > 3 && std::abs(dx) < 7 && std::abs(dy) < 0.5f && (dx > 0) == p->facingRight;
    }
    Tap(*input, kThrowTouch, throwIt ? ui->heavyAttackBtn : nullptr, throwDown_);
    stuck_ = move && std::abs(at.x - lastX_) < 0.01f ? stuck_ + Time::DeltaTime() : 0;
    lastX_ = at.x;
    // A hole, lava or a trap one stride ahead is jumped, as is anything it is stuck at.
    const bool leap = move && moveDx != 0 && AutopilotSense::HazardAhead(*p, moveDx < 0 ? -1.0f : 1.0f);
    Tap(*input, kJumpTouch, stuck_ > kStuckSeconds || leap || reachUp ? ui->jumpBtn : nullptr, jumpDown_);
    if (jumpDown_) stuck_ = 0;
  }

 private:
  static constexpr int kMoveTouch = 11, kAttackTouch = 12, kJumpTouch = 13, kSkillTouch = 14, kThrowTouch = 15;

  // A skill button with stock that is neither cooling down nor dimmed, or null.
  static Button* ReadySkillButton() {
    // Found, not required: the bar joins the scene when it is first shown, at the start signal.
    Skill_InGame_UI* bar = Skill_InGame_UI::instance();
    if (!bar || !bar->gameObject().activeInHierarchy()) return nullptr;
    for (Skill_ItemView* v : bar->skill_ItemViews)
      if (v->amount > 0 && !v->coolingDown() && !v->isBlur && v->btn) return v->btn;
    return nullptr;
  }

  static const MatchFighter* Nearest(const GameManager& gm, const Player& p) {
    const MatchFighter* best = nullptr;
    float bestDistance = 0;
    for (MatchFighter* c : gm.characters) {
      if (c == &p || !c->IsLive()) continue;
      const float d = Vector2::Distance(c->transform().position().xy(), p.transform().position().xy());
      if (!best || d < bestDistance) {
        best = c;
        bestDistance = d;
      }
    }
    return best;
  }

  // Where a finger goes to move that way: the arrow button, or over a joystick move area the
  // arrow's picture (the stick under it points that way).
  static Component* MoveArrow(GameUI& ui, bool left) {
    if (Button* b = left ? ui.leftBtn : ui.rightBtn) return b;
    return left ? static_cast<Component*>(ui.leftBtnImg) : static_cast<Component*>(ui.rightBtnImg);
  }

  static Vector2 Centre(Component* b) {
    auto* rect = b ? b->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->ScreenCenter() : Vector2{};
  }

  // Keeps one touch on `button` (none: lifted), moving it when the button changes.
  void Hold(InputSystem& input, int id, Component* button, Component*& held) {
    if (button == held) return;
    if (held) Press(input, id, held, false);
    if (button) Press(input, id, button, true);
    held = button;
  }

  // Presses `button` this frame when it is given and the touch was up; else lifts it.
  void Tap(InputSystem& input, int id, Component* button, Component*& down) {
    if (down) {
      Press(input, id, down, false);
      down = nullptr;
    } else if (button) {
      Press(input, id, button, true);
      down = button;
    }
  }

  // A touch on the control, or the first key or pad button the input map binds to it.
  void Press(InputSystem& input, int id, Component* control, bool down) {
    if (pilot_ == PilotInput::Touch) {
      input.InjectPointer(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, id, Centre(control));
      return;
    }
    const InputMap& map = input.map();
    const bool left = control == MoveArrow(*ui_, true), right = control == MoveArrow(*ui_, false);
    if (left || right) {
      const int axis = map.FindAxis("Horizontal");
      if (axis < 0) return;
      const AxisBinding& b = map.axes[axis];
      if (pilot_ == PilotInput::Pad) {
        input.InjectGamepadAxis(0, b.stick, down ? (left ? -1.0f : 1.0f) : 0.0f);
      } else if (const auto& keys = left ? b.negative : b.positive; !keys.empty()) {
        input.InjectKey(keys.front(), down);
      }
      return;
    }
    const char* name = control == ui_->jumpBtn ? "Jump" : control == ui_->lightAttackBtn ? "Attack"
                     : control == ui_->heavyAttackBtn ? "Throw" : SkillInputOf(control);
    const int i = name ? map.FindButton(name) : -1;
    if (i < 0) return;
    const ButtonBinding& b = map.buttons[i];
    if (pilot_ == PilotInput::Pad && !b.gamepadButtons.empty())
      input.InjectGamepadButton(0, b.gamepadButtons.front(), down);
    else if (pilot_ == PilotInput::Keys && !b.keys.empty())
      input.InjectKey(b.keys.front(), down);
  }

  static const char* SkillInputOf(Component* control) {
    Skill_InGame_UI* bar = Skill_InGame_UI::instance();
    if (!bar) return nullptr;
    for (Skill_ItemView* v : bar->skill_ItemViews)
      if (v->btn == control) return v->characterSkill == CharacterSkill::Kame ? "Skill1" : "Skill2";
    return nullptr;
  }

  void ReleaseAll(InputSystem& input) {
    Hold(input, kMoveTouch, nullptr, held_);
    if (attackDown_) Tap(input, kAttackTouch, nullptr, attackDown_);
    if (jumpDown_) Tap(input, kJumpTouch, nullptr, jumpDown_);
    if (skillDown_) Tap(input, kSkillTouch, nullptr, skillDown_);
    if (throwDown_) Tap(input, kThrowTouch, nullptr, throwDown_);
  }

  GameUI* ui_ = nullptr;
  Component* held_ = nullptr;
  Component* attackDown_ = nullptr;
  Component* jumpDown_ = nullptr;
  Component* skillDown_ = nullptr;
  Component* throwDown_ = nullptr;
  float lastX_ = 0, stuck_ = 0;
  float adChase_ = 0;  // seconds spent walking to the advertisement weapon
};

std::function<void(const MatchOutcome&)>& ResultListener() {
  static std::function<void(const MatchOutcome&)> listener;
  return listener;
}

const Template* ForcedArena(int arena) {
  if (arena == 0) return ArenaCatalog::tutorial();
  auto it = ArenaCatalog::arenas().find(arena);
  return it == ArenaCatalog::arenas().end() ? nullptr : it->second;
}

}  // namespace

std::string MatchOutcomeLine(const MatchOutcome& r) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(r.seconds));
  char firstDeath[32] = "none";
  if (r.firstDeath >= 0) std::snprintf(firstDeath, sizeof firstDeath, "%.1f", static_cast<double>(r.firstDeath));
  return "match: arena=" + std::to_string(r.arena) + " seconds=" + seconds +
         " winner=" + (r.winner.empty() ? std::string("none") : r.winner) + " left=" + std::to_string(r.left) +
         " coins=" + std::to_string(r.coins) + " hole_deaths=" + std::to_string(r.holeDeaths) +
         " first_death=" + firstDeath + " bot_swings=" + std::to_string(r.botSwings) +
         " bot_hits=" + std::to_string(r.botSwingsLanded) + " player=" + (r.player.empty() ? "none" : r.player);
}

void RegisterGameScene(Engine& engine, GameSceneOptions options) {
  ResultListener() = options.onResult;
  options.onResult = nullptr;
  engine.scenes().Register(kGameScene, [options](Engine& e) { BuildGameScene(e, options); });
}

void BuildGameScene(Engine& engine, const GameSceneOptions& options) {
  const int arena = options.arena;
  MatchRandom::BeginMatch();  // before the arena is picked
  // Every match meets its bodies in a world of its own, as a replay of it does.
  if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull(); world && !world->StartAfresh())
    Log::Error("game scene: bodies of the last scene are still in the physics world");
  // A replay puts back what its match started from; a recorder notes it. The long-lived
  // services are made first: the profile values they set up on their first day are part of
  // that start.
  EnsureMatchServices(engine);
  if (auto* playback = engine.GetSystem<ReplayPlayback>())
    playback->MatchBuilt(engine);
  else if (auto* recorder = engine.GetSystem<ReplayRecorder>())
    recorder->MatchBuilt(engine);
  auto [cameraObject, manager] = BuildArenaShell(engine);
  if (PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, "").empty())
    PlayerPrefs::SetString(StringDefine::PLAYER_FLAG_NAME, kMatchDefaultFlag);
  const Template* forced = arena >= 0 ? ForcedArena(arena) : nullptr;
  if (forced) {
    manager.realMap = false;  // it only picks the sky; the arena is the one asked for
    forced->Instantiate();
    if (arena > 0) Config::lastMap = arena;
  }

  auto& game = engine.CreateObject("GameManager").AddComponent<GameManager>();
  game.fakeDamage = false;  // blows hurt from the start signal on
  game.playerPf = &MatchPlayerPf();
  game.enemyPf = &MatchEnemyPf();
  for (SkinColor c : {SkinColor::Blue, SkinColor::Purple, SkinColor::Red, SkinColor::Yellow})
    game.characterInfoes.push_back({c, std::string(EnumName(c)), 0});
  cameraObject.AddComponent<CameraController>();

  // The HUD awakes once its panels are in place (it shows a button only for a panel it has).
  GameUI* hud = nullptr;
  MatchScreens screens;
  engine.Construct([&] {
    hud = &BuildGameHud(engine);
    screens = BuildMatchScreens(engine, *hud);
  });
  if (screens.history) screens.history->forcedArena = arena;
  // The match is reported once the player leaves its end screen, when all it paid is paid.
  const bool tutorialMatch = ProfileValues::Get(StringDefine::PLAYED_MATCH_AMOUNT) == 1;
  screens.endGame->onMatchOver = [arena, tutorialMatch, history = screens.history](const MatchOutcome& o) {
    if (!ResultListener() && !Engine::Current().GetSystem<ReplayRecorder>()) return;
    MatchOutcome result = o;
    result.arena = arena >= 0 ? arena : tutorialMatch && ArenaCatalog::tutorial() ? 0 : Config::lastMap;
    result.player = std::string(EnumName(EquipmentUtil::GetCurrentPlayerColor()));
    if (auto* recorder = Engine::Current().GetSystem<ReplayRecorder>())
      result.replay = recorder->MatchReported(MatchOutcomeLine(result));
    if (history) history->ReplayKept(result.replay);
    if (ResultListener()) ResultListener()(result);
  };
  // Paused by Esc, Start or a lost focus; from it a player may go back to the menu, which
  // leaves the match undecided, as closing the window does.
  PausePanelOptions pause;
  if (options.onSettings)
    pause.onSettings = [settings = options.onSettings](PausePanel&) { settings(); };
  else
    pause.onSettings = OpenSettingsOverPause;
  if (engine.scenes().Has(kMenuScene))
    pause.onBackToMenu = [&engine] {
      if (ObjectPool::Instance) ObjectPool::Instance->ReleaseAll();
      engine.scenes().LoadScene(kMenuScene);
    };
  // A replay has its own bar to pause it; the match's panel would offer to give up a match
  // already played.
  if (!engine.GetSystem<ReplayPlayback>()) BuildPausePanel(engine, std::move(pause));
  if (options.autopilot) engine.CreateObject("Autopilot").AddComponent<MatchAutopilot>().pilot_ = options.pilot;
  if (options.autopilot || options.endScreenPilot) {
    auto& pilot = engine.CreateObject("EndScreenPilot").AddComponent<EndScreenPilot>();
    pilot.endGame = screens.endGame;
    pilot.chest = screens.chest;
  }
}

}  // namespace tb
