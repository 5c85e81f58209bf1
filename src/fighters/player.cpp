/*
 * Collects input once a frame and spends it in the physics step. Update stores the axis and a jump
 * press in members; FixedUpdate packs them into a FighterIntent for Drive, while attacks, throws
 * and skills act at the press itself. Presses pass PlayerRequests::Live before they change the
 * fighter, and Update reaches FighterStepDone on both of its paths. Event listeners, held only
 * while the component is enabled, bring in skills and changes of skin, hat and weapon.
 */
#include "fighters/player.h"

#include <cstdio>

#include "common/config.h"
#include "common/event_dispatcher.h"
#include "common/player_requests.h"
#include "fighters/char_ui.h"
#include "fighters/skill_buttons.h"
#include "common/scene_context.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/text.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/item_util.h"
#include "progression/skin_data.h"
#include "progression/stat_util.h"
#include "progression/string_define.h"
#include "progression/weapon_stat.h"
#include "progression/profile_values.h"

namespace tb {
namespace {

const char* Bool(bool b) { return b ? "True" : "False"; }

// An idle fighter turns toward an opponent closer than this.
constexpr float kFaceOpponentRadius = 5;

}  // namespace

void Player::Awake() {
  Character::Awake();
  SetPlayerFighter(this);
  entityType_ = EntityType::Player;
  // A trial hat wins over the picked one; -1 means that none is on trial.
  int n = ProfileValues::Get(StringDefine::TRIAL_HAT_ID);
  if (n == -1) n = HatData::CurrentPickedHatId();
  PlayHat(n);
  characterSkill = CharacterSkill::Rasengan;
}

void Player::OnDestroy() {
  ClearPlayerFighter(this);
}

// Animation names have at least two digits, so ids 0 to 9 get a leading zero: 7 plays "07", 12
// plays "12".
void Player::PlayHat(int id) {
  if (!hatAnim) return;
  char name[16];
  std::snprintf(name, sizeof name, id <= 9 && id >= 0 ? "0%d" : "%d", id);
  hatAnim->SetAnimation(0, name, true);
}

// Also runs on each skin change through SkinPickedEvent, so whatever is set here is set again
// then, health included.
void Player::InitInfo(const std::string& _skinName, const std::string& _charName, bool first, const Sprite* flag) {
  Character::InitInfo(_skinName, _charName, first, flag);
  // Gold on the plate: among four fighters the player finds its own at a glance.
  if (playerUI && playerUI->nameTxt) playerUI->nameTxt->color = Color::FromRgb(0xFFD54F);
  // In front of the bots where they stand together, with its plate over theirs.
  if (playerUI) playerUI->SetInFront(true);
  for (SkeletonAnimation* part : {anim, hatAnim})
    if (part) part->SetSortingOrder(kFrontOrder);
  // Set after the base call, so the player's own stats have the last word; currentHp starts full.
  hp = StatUtil::GetCurHp();
  currentHp = hp;
  currentAtk = StatUtil::GetCurAtk();
  // With no weapon equipped, hasItemType keeps the value it had.
  if (WeaponStat* weapon = EquipmentUtil::GetCurrentPlayerWeapon()) hasItemType = weapon->itemType;
  Play(idle_anim(), true);
}

// ---- buttons -------------------------------------------------------------------------------

void Player::MoveBtnClicked(bool _moveLeft) {
  // The stick says so every frame it is held: only a change is a request.
  if (controlByBtn && movePressed && moveLeft == _moveLeft) return;
  // The request is asked for before any flag changes, so a refused press leaves the movement state
  // as it was.
  if (!PlayerRequests::Live(_moveLeft ? PlayerRequest::MoveLeft : PlayerRequest::MoveRight)) return;
  controlByBtn = true;
  movePressed = true;
  moveLeft = _moveLeft;
}

void Player::MoveBtnLeave() {
  // With nothing held there is nothing to let go, and no request is made.
  if (!controlByBtn && !movePressed) return;
  if (!PlayerRequests::Live(PlayerRequest::MoveRelease)) return;
  ReleaseMoveControl();
}

// Leaves axisX alone: with controlByBtn off, the next running Update takes the axis from the keys
// again.
void Player::ReleaseMoveControl() {
  controlByBtn = false;
  movePressed = false;
}

void Player::JumpBtnClicked() {
  if (!PlayerRequests::Live(PlayerRequest::Jump)) return;
  if (Log::Wants(LogLevel::Debug))
    Log::Debug(std::string("JumpBtnClicked InStun():") + Bool(InStun()) + " doneAttack:" + Bool(doneAttack) +
            " character:" + std::string(EnumName(characterState)));
  // Only a flag is set here; TakeIntent clears it in the next physics step, so a press survives
  // frames that have no such step.
  if (CanAction() && characterState != CharacterState::StartJump && characterState != CharacterState::HighAttack)
    isPressedJump = true;
}

void Player::AttackBtnClicked() {
  if (!PlayerRequests::Live(PlayerRequest::AttackDown)) return;
  if (Log::Wants(LogLevel::Debug))
    Log::Debug(std::string("AttackBtnClicked doneAttack:") + Bool(doneAttack) + " character:" +
            std::string(EnumName(characterState)));
  // A refused attack must not count as held, so the button flags change only after TryAttack
  // succeeds.
  if (!TryAttack()) return;
  attackBtnUp = false;
  attackBtnDown = true;
}

void Player::AttackBtnUp() {
  if (!PlayerRequests::Live(PlayerRequest::AttackUp)) return;
  ReleaseAttack();
}

void Player::ReleaseAttack() {
  attackBtnUp = true;
  attackBtnDown = false;
  // A charge already in PowerAttack keeps its counted time through the release; in other states
  // the count starts over.
  if (characterState != CharacterState::PowerAttack) powerTimeCnt = 0;
}

// The order matters: the throw is tried only once the request has passed.
bool Player::ThrowWeaponDown() { return PlayerRequests::Live(PlayerRequest::Throw) && TryThrowWeapon(); }

void Player::SkillKeyPressed(CharacterSkill skill) {
  // A press at the wrong moment is dropped, not queued. A good one comes back through
  // PlayerActionSkillEvent, which makes the request, so none is made here.
  if (!CanAction() || !IsOnGround() || characterState == CharacterState::SkillAttack) return;
  EventDispatcherExtension::PostEvent<EventID::PlayerActionSkill>(*this, skill);
}

void Player::ReadButtonKeys() {
  // Like the HUD buttons, the keys reach only a live fighter, frozen or not: a release must
  // not be lost while the match holds it.
  if (!IsLive()) return;
  // A popup steering by keys has them: nothing reaches the fighter, and a held attack lets go.
  if (Input::keysHeldByUi()) {
    // The release clears attackBtnDown, so it is not repeated on the following frames.
    if (attackBtnDown && !controlByBtn) AttackBtnUp();
    return;
  }
  if (Input::GetButtonDown("Attack")) AttackBtnClicked();
  if (Input::GetButtonUp("Attack")) AttackBtnUp();
  if (Input::GetButtonDown("Throw")) ThrowWeaponDown();
  // The one reader of the skill keys: through the scene's buttons where it has them.
  static constexpr struct {
    const char* key;
    CharacterSkill skill;
  } kSkillKeys[] = {{"Skill1", CharacterSkill::Kame}, {"Skill2", CharacterSkill::Rasengan}};
  for (const auto& k : kSkillKeys) {
    if (!Input::GetButtonDown(k.key)) continue;
    if (SkillButtons* buttons = SceneContext::Find<SkillButtons>())
      buttons->PressSkill(k.skill);
    else
      SkillKeyPressed(k.skill);
  }
}

void Player::SlowMotionAction(bool pause) {
  Character::SlowMotionAction(pause);
  // Calls ReleaseAttack rather than AttackBtnUp, so no request is made for a release the player
  // did not press.
  if (!pause && attackBtnDown) ReleaseAttack();
}

// ---- steps ---------------------------------------------------------------------------------

void Player::Update() {
  ShowHpCanvasPos();
  ShowHat();
  {
    // Keys are handled before ConditionUpdate, so they are read even in frames where the fighter's
    // own logic is skipped.
    RequestPointScope point(RequestPoint::Keys);
    if (PlayerRequests::replaying())
      PlayerRequests::Reached(RequestPoint::Keys);
    else
      ReadButtonKeys();
  }
  if (!ConditionUpdate()) {
    // The early exit must close the step too, as the full path does below.
    PlayerRequests::FighterStepDone();
    return;
  }
  Character::Update();

  {
    RequestPointScope point(RequestPoint::Motion);
    const bool replaying = PlayerRequests::replaying();
    if (replaying) PlayerRequests::Reached(RequestPoint::Motion);
    const bool keys = !replaying && !Input::keysHeldByUi();
    // Without button control the axis is asked for each frame, with 0 when the keys may not be
    // read. Under button control a held direction that cannot act yet leaves axisX at its last
    // value.
    if (!controlByBtn)
      axisX = PlayerRequests::Axis(keys ? Input::GetAxisRaw("Horizontal") : 0);
    else if (!movePressed)
      axisX = 0;
    else if (CanAction())
      axisX = moveLeft ? -1.0f : 1.0f;

    if (keys && Input::GetButtonDown("Jump")) JumpBtnClicked();
  }
  PlayerRequests::FighterStepDone();

  bool grounded = IsOnGround();
  // While stunned, airborne or paused, the throw button is off and the skill buttons are dimmed;
  // otherwise throwing depends only on holding an item.
  if (InStun() || !grounded || isPause) {
    throwOn_ = false;
    blur_ = true;
  } else {
    blur_ = false;
    throwOn_ = hasItemType != ItemType::None;
  }
}

void Player::FixedUpdate() {
  GameManager* gm = GameManager::instance();
  // Stands before the ConditionUpdate check, so the fighter is held even when the rest of the step
  // is skipped. One in the air is left to fall first.
  if ((!gm || !gm->IsPlaying()) && IsOnGround()) {
    // Hold the fighter still until the match starts.
    targetVel = {0, 0};
    if (Rigidbody2D* rb = rb2D(); rb && (rb->velocity().x != 0 || rb->velocity().y != 0)) rb->SetVelocity({0, 0});
  }
  if (!ConditionUpdate()) return;
  ProcessState();
  Character::FixedUpdate();
}

void Player::ProcessState() {
  // Drive goes first, so the turn toward an opponent judges the state this step has just produced.
  Drive(TakeIntent());
  FaceNearestOpponent();
}

FighterIntent Player::TakeIntent() {
  // A charge holds the fighter in place; the axis stays 0 until it may act again.
  if (characterState == CharacterState::PowerAttack) axisX = 0;
  // The match is decided: stand still once on the ground.
  GameManager* gm = GameManager::instance();
  // Idle is assigned again on each grounded step after the end, which also overrides a charge or
  // attack still running.
  if (gm && gm->gameState == GameState::End && IsOnGround()) {
    AssignState(CharacterState::Idle);
    axisX = 0;
  }
  FighterIntent intent;
  intent.moveX = axisX;
  intent.jump = isPressedJump;
  // Cleared once copied, so one press gives one jump even when several physics steps fall in a
  // frame.
  isPressedJump = false;
  // Attack, throw and skill act at once from their buttons, through the same commands
  // Drive applies: the HUD needs the answer now.
  return intent;
}

// Picks the landing by held item and current animation. A punch continues only out of the second
// air kick, and a gun restarts its looping shot only if it is not already playing.
void Player::OnAirAttackLanded() {
  const std::string& playing = CurrentAnimName();
  if (ItemUtil::IsPunch(hasItemType)) {
    if (playing == air_kick_2_anim()) Play(air_kick_3_anim(), false, OnComplete::AirAttack, true);
  } else if (ItemUtil::IsGun(hasItemType)) {
    if (playing != attack_2_anim()) Play(attack_2_anim(), true, OnComplete::AirAttack, true);
  } else {
    Character::OnAirAttackLanded();
  }
}

void Player::FaceNearestOpponent() {
  GameManager* gm = GameManager::instance();
  if (characterState != CharacterState::Idle || !gm || !IsOnGround()) return;
  MatchFighter* nearest = nullptr;
  float best = Mathf::kMaxValue;
  Vector2 me = transform().position().xy();
  for (MatchFighter* c : gm->characters) {
    if (c == this) continue;
    float d = Vector2::Distance(me, c->transform().position().xy());
    // Strict comparison: of two opponents equally far away, the earlier in the list is kept.
    if (d < best) {
      best = d;
      nearest = c;
    }
  }
  if (nearest && best < kFaceOpponentRadius) {
    // Example: standing at x 2 with opponents at 6 and -1 on the same height, the distances are 4
    // and 3, so the fighter turns left. One exactly 5 away is ignored.
    bool toRight = nearest->transform().position().x > me.x;
    if (toRight != facingRight) Flip();
  }
}

// ---- events --------------------------------------------------------------------------------

void Player::OnEnable() {
  events_.Listen<EventID::SkinPicked>(this, &Player::SkinPickedEvent);
  events_.Listen<EventID::HatPicked>(this, &Player::HatPickedEvent);
  events_.Listen<EventID::PlayerActionSkill>(this, &Player::PlayerActionSkillEvent);
  events_.Listen<EventID::WeaponPicked>(this, &Player::WeaponPickedEvent);
}

void Player::OnDisable() {
  // Pairs with OnEnable; without it, enabling again would register the handlers twice.
  events_.RemoveAll();
}

void Player::WeaponPickedEvent(const WeaponStat* weapon) {
  if (!weapon) {
    Log::Error("WeaponPicked: no weapon given");
    return;
  }
  hasItemType = weapon->itemType;
  // Posted for each pick, even when the kind of weapon stays the same.
  if (ItemUtil::IsGun(hasItemType))
    EventDispatcherExtension::PostEvent<EventID::GetGun>(*this);
  else
    EventDispatcherExtension::PostEvent<EventID::RemoveGun>(*this);
}

void Player::PlayerActionSkillEvent(CharacterSkill skill) {
  if (!IsLive()) return;
  // The skill travels with the request as a float.
  if (!PlayerRequests::Live(PlayerRequest::Skill, static_cast<float>(skill))) return;
  UseSkill(skill);
}

void Player::HatPickedEvent(int id) {
  if (!hatAnim) return;
  PlayHat(id);
  // Shown after the new animation is set, so a hidden hat does not appear with its old one.
  hatAnim->gameObject().SetActive(true);
}

void Player::SkinPickedEvent() {
  std::string skin = EquipmentUtil::GetCurrentPlayerSkinName();
  SkinColor color = EquipmentUtil::GetCurrentPlayerColor();
  std::string name = PlayerPrefs::GetString(StringDefine::CURRENT_CHAR_NAME, "");
  // A saved name comes first. Otherwise a colour skin takes the name of the first character entry
  // matching the colour, and other skins take their set's name; with no match it stays empty.
  if (name.empty()) {
    if (EquipmentUtil::SkinIsColor()) {
      if (GameManager* gm = GameManager::instance())
        for (const CharacterInfo& info : gm->characterInfoes)
          if (info.skinName == color) {
            name = info.charName;
            break;
          }
    } else if (const SkinData* set = SkinData::GetSkinByName(skin)) {
      name = set->name;
    }
  }
  const Sprite* flag = nullptr;
  auto it = Config::NameFlagSprirePair.find(PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, ""));
  // An unknown flag name leaves the pointer null, and InitInfo is called without a flag.
  if (it != Config::NameFlagSprirePair.end()) flag = it->second;
  InitInfo(skin, name, false, flag);
}

}  // namespace tb
