/*
 * Connects the match and the player's fighter to the HUD's widgets. Start slides the curtain away,
 * the banner plays its ready animation, and AfterReady posts StartGame, which this class also
 * hears and answers by showing the skill bar. During play LateUpdate polls the clock and the
 * fighter's button state, presses are passed to the live player, and dispatcher events bring
 * deaths, respawns, guns, skins and rewards. Win counts and the last seen colour live in
 * CharacterData and Config, outside the HUD, and ChangeColor keeps the two in step.
 */
#include "hud/game_ui.h"

#include <charconv>
#include <string>

#include "common/config.h"
#include "common/event_dispatcher.h"
#include "fighters/character.h"
#include "fighters/player.h"
#include "hud/hud_panels.h"
#include "hud/ui_util.h"
#include "sound/audio_manager.h"
#include "match/camera_controller.h"
#include "match/game_manager.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/equipment_util.h"
#include "progression/player_data.h"
#include "progression/profile_values.h"
#include "progression/string_define.h"
#include "services/ads_manager.h"

namespace tb {
namespace {

constexpr float kPressedIconAlpha = 0.7f;
constexpr float kThrowOffAlpha = 0.55f;
constexpr float kShadedIconAlpha = 0.5f;

// Without a settings store the clock shows raw ticks.
bool ClockInSeconds() {
  const SettingsStore* store = SettingsStore::Current();
  return store && store->player().clockInSeconds;
}

// The live player's fighter, or null: the buttons only reach a fighter that can use them.
Player* LivePlayer() {
  Player* p = Player::instance();
  return p && p->IsLive() ? p : nullptr;
}

// Relies on the icon being child 0, as RoundButton builds it. Gives null for a missing button, a
// childless one, or a first child without an Image.
Image* FirstChildImage(Button* button) {
  if (!button || button->transform().childCount() == 0) return nullptr;
  return button->transform().GetChild(0)->gameObject().GetComponent<Image>();
}

// Counts are stored as text. from_chars leaves value alone when it cannot read a number, so empty
// or non-numeric text counts as 0 wins.
int WinsOf(std::string_view colorName) {
  std::string text = CharacterData::GetWinMatchAmount(colorName);
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Accepts null and calls SetActive only when the state really changes, so callers need not check
// either.
void SetActiveIf(GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

// ---- lifetime --------------------------------------------------------------------------------

void GameUI::Awake() {
  SceneContext::Set(this);
  Config::BannerPlace = "Game";
  Config::OpenAdFirstShow = false;
  if (changeSkinPopup) changeSkinPopup->panelObject().SetActive(false);
  // Looks up only icons the builder did not supply. The built HUD sets the arrow icons itself and
  // has no left or right button.
  if (!leftBtnImg) leftBtnImg = FirstChildImage(leftBtn);
  if (!rightBtnImg) rightBtnImg = FirstChildImage(rightBtn);
  if (!jumpBtnImg) jumpBtnImg = FirstChildImage(jumpBtn);
  if (!lightAttackBtnImg) lightAttackBtnImg = FirstChildImage(lightAttackBtn);
  if (!skillAttackBtnImg) skillAttackBtnImg = FirstChildImage(heavyAttackBtn);
  // Read now, while the shade still has its full height; ToEnableSkillBtn later shrinks it to 0
  // and needs this value to begin again.
  if (skillBlurImg) skillShadeHeight_ = skillBlurImg->rectTransform().size().y;

  // Joins a button's press and release to a pair of member functions; a button the scene lacks is
  // skipped.
  auto bind = [](Button* b, void (GameUI::*down)(), void (GameUI::*up)(), GameUI* self) {
    if (!b) return;
    b->onDown.AddListener([self, down] { (self->*down)(); });
    b->onUp.AddListener([self, up] { (self->*up)(); });
  };
  bind(leftBtn, &GameUI::LeftBtnDown, &GameUI::LeftBtnUp, this);
  bind(rightBtn, &GameUI::RightBtnDown, &GameUI::RightBtnUp, this);
  bind(jumpBtn, &GameUI::JumpBtnDown, &GameUI::JumpBtnUp, this);
  bind(lightAttackBtn, &GameUI::LightAttackBtnDown, &GameUI::LightAttackBtnUp, this);
  bind(heavyAttackBtn, &GameUI::SkillAttackDown, &GameUI::SkillAttackUp, this);
  // A panel the scene does not have gets no button.
  if (luckySpinBtn) {
    luckySpinBtn->gameObject().SetActive(luckySpinPopup != nullptr);
    luckySpinBtn->onClick.AddListener([this] { LuckySpinClicked(); });
  }
  if (changeSkinBtn) {
    changeSkinBtn->gameObject().SetActive(changeSkinPopup != nullptr);
    changeSkinBtn->onClick.AddListener([this] { ChangeSkinClicked(); });
  }
}

void GameUI::OnDestroy() {
  SceneContext::Clear(this);
}

// Paired with RemoveAll in OnDisable: a disabled HUD hears nothing, and enabling it again does not
// register a handler twice.
void GameUI::OnEnable() {
  events_.Listen<EventID::StartGame>(this, &GameUI::StartGameEvent);
  events_.Listen<EventID::MatchDecided>(this, &GameUI::MatchDecidedEvent);
  events_.Listen<EventID::GetGun>(this, &GameUI::OnGetGunEvent);
  events_.Listen<EventID::RemoveGun>(this, &GameUI::OnRemoveGunEvent);
  events_.Listen<EventID::CharacterDied>(this, &GameUI::CharacterDiedEvent);
  events_.Listen<EventID::PlayerActionSkill>(this, &GameUI::PlayerActionSkillEvent);
  events_.Listen<EventID::PlayerRespawn>(this, &GameUI::PlayerRespawnEvent);
  events_.Listen<EventID::SkinPicked>(this, &GameUI::SkinPickedEvent);
  events_.Listen<EventID::ShowRewardPopup>(this, &GameUI::ShowRewardPopupEvent);
}

void GameUI::OnDisable() { events_.RemoveAll(); }

void GameUI::Start() {
  // The skill bar wakes with the scene and hides again, so showing it at "GO!" finds its
  // listeners, slots and stock read already (it reads the stock again when it shows).
  if (skill_InGame_UI && !skill_InGame_UI->panelObject().activeSelf()) {
    skill_InGame_UI->panelObject().SetActive(true);
    skill_InGame_UI->panelObject().SetActive(false);
  }
  if (AudioManager* audio = AudioManager::instance) {
    audio->StopAll();
    audio->PlayMusicMenu(true, true);
  }

  // Needed once here, because FollowClock rewrites the text only when the ticks or the setting
  // differ from what was last shown.
  ShowClock();
  if (AdsManager::instance) AdsManager::instance->RequestBanner();

  // The banner's words are known now: set before its first frame, they are made with the
  // scene instead of when the banner drops in.
  SetLevelBanner();
  SetActiveIf(countDownPanel, false);
  if (faderRect) {
    faderRect->gameObject().SetActive(true);
    // Without a target the curtain is tweened to where it already stands. It then simply waits out
    // kCurtainSeconds before it is hidden and the countdown begins.
    Vector3 to = faderRectTarget ? faderRectTarget->transform().localPosition() : faderRect->transform().localPosition();
    curtain_ = Tweens::MoveLocal(faderRect->transform(), to, kCurtainSeconds).SetEase(Ease::InOutSine).OnComplete([this] {
      faderRect->gameObject().SetActive(false);
      StartCountDownToStart();
    });
  } else {
    StartCountDownToStart();
  }

  // Filled before the colour check below, because ChangeColor finds the avatar images through this
  // map.
  skinAvatars.clear();
  skinAvatars[SkinColor::Red] = redAvatar;
  skinAvatars[SkinColor::Blue] = blueAvatar;
  skinAvatars[SkinColor::Yellow] = yellowAvatar;
  skinAvatars[SkinColor::Purple] = purpleAvatar;
  // The HUD presents a match: a scene without its controller is wired wrong.
  if (GameManager* gm = SceneContext::Require<GameManager>("GameManager", "GameUI")) skinAvatarSprites = gm->skinAvatarSprites;
  for (const auto& [color, sprite] : skinAvatarSprites) {
    // An avatar keeps its present picture when the match has no sprite for its colour.
    auto it = skinAvatars.find(color);
    if (it != skinAvatars.end() && it->second && sprite) it->second->sprite = sprite;
  }

  const SkinColor current = EquipmentUtil::GetCurrentPlayerColor();
  // With no colour remembered yet, the current one is adopted and nothing is swapped. A remembered
  // colour that differs means the player changed it since, so the wins have to move over.
  if (Config::oldColor == SkinColor::None) Config::oldColor = current;
  if (Config::oldColor != current) ChangeColor();
  ShowWinMatchAmount();
}

void GameUI::LateUpdate() {
  // Comes before the live-player check, so the clock and the respawn offer go on while the player
  // is dead.
  FollowClock();
  // The fighter works out this frame what its two HUD controls should show; the HUD,
  // above the fighters, reads it once they have all moved.
  Player* p = LivePlayer();
  if (!p) return;
  CheckThrowWeaponBtn(p->throwButtonOn());
  if (skill_InGame_UI) skill_InGame_UI->Blur(p->skillButtonsBlurred());
  // The blocker goes once the skill has ended, also when a blow cut it short.
  if (disInteracts && disInteracts->activeSelf() && p->characterState != CharacterState::SkillAttack)
    EnableInteracts();
}

// ---- start of the match ----------------------------------------------------------------------

void GameUI::SetLevelBanner() {
  if (countDownToStartGameTxt)
    countDownToStartGameTxt->SetText("Level " + std::to_string(PlayerData::instance().Level()));
}

// Each path leads to AfterReady exactly once: directly when there is no banner or no animation,
// otherwise when the animation completes. The match waits for the StartGame event posted there.
void GameUI::StartCountDownToStart() {
  SetLevelBanner();
  if (!countDownPanel) {
    StartRoutine(AfterReady());
    return;
  }
  countDownPanel->SetActive(true);
  Transform& panel = countDownPanel->transform();
  SkeletonGraphic* ready =
      panel.childCount() > 0 ? panel.GetChild(0)->gameObject().GetComponent<SkeletonGraphic>() : nullptr;
  TrackEntry entry;
  if (ready) {
    ready->gameObject().SetActive(true);
    entry = ready->SetAnimation(0, kReadyAnimation, false);
  }
  // An empty entry covers both cases, no skeleton on the banner and no such animation in it. Past
  // this block ready is therefore not null, and the completion handler can use it unchecked.
  if (entry.empty()) {
    // Without its animation the banner would hold the match for ever.
    Log::Error("GameUI: the ready animation is missing; the match starts without it");
    if (ready) ready->gameObject().SetActive(false);
    StartRoutine(AfterReady());
    return;
  }
  entry.SetComplete([this, ready](TrackEntry) {
    ready->gameObject().SetActive(false);
    StartRoutine(AfterReady());
  });
}

// Holds the banner a moment longer, then hides it before announcing the start.
Routine GameUI::AfterReady() {
  co_await WaitSeconds(kAfterReadySeconds);
  SetActiveIf(countDownPanel, false);
  EventDispatcherExtension::PostEvent<EventID::StartGame>(*this);
}

void GameUI::StartGameEvent() { ShowSkillBar(); }

// Serves both the start of the match and a respawn. The panel is activated first because
// HideControls may have switched it off.
void GameUI::ShowSkillBar() {
  if (!skill_InGame_UI) return;
  skill_InGame_UI->panelObject().SetActive(true);
  skill_InGame_UI->Show();
}

// ---- the clock -------------------------------------------------------------------------------

void GameUI::FollowClock() {
  GameManager* gm = SceneContext::Require<GameManager>("GameManager", "GameUI");
  if (!gm) return;
  // Work is done only when the tick count moves, so the text is not rebuilt every frame.
  if (gm->gameTime == shownTicks_) {
    if (ClockInSeconds() != shownInSeconds_) ShowClock();  // changed in the settings mid-match
    return;
  }
  ShowClock();
  // Once decided the end screen has the floor; the respawn is no longer offered.
  if (gm->PlayerDied() && gm->gameState == GameState::Playing) {
    if (respawnUI && !respawnUI->panelObject().activeSelf()) respawnUI->panelObject().SetActive(true);
    // Repeated on each tick while the player is dead, so the panel follows a change in whether a
    // respawn is offered.
    ShowRespawnPanel(true, gm->RespawnOffered());
  }
}

void GameUI::ShowClock() {
  GameManager* gm = SceneContext::Require<GameManager>("GameManager", "GameUI");
  if (!gm) return;
  // Remembers what is on show; FollowClock compares against both values.
  shownTicks_ = gm->gameTime;
  shownInSeconds_ = ClockInSeconds();
  if (countDownToEndGameTxt) countDownToEndGameTxt->SetText(ClockText(shownTicks_, shownInSeconds_));
}

// Ten ticks make a second, and a started second counts in full: 300 and 291 both give 30, 290
// gives 29, 1 gives 1. The clock thus reads 0 only when no ticks are left, and a negative count
// also reads 0.
std::string GameUI::ClockText(int ticks, bool inSeconds) {
  if (!inSeconds) return std::to_string(ticks);
  return std::to_string(ticks <= 0 ? 0 : (ticks + 9) / 10);
}

void GameUI::MatchDecidedEvent(const MatchOutcome& outcome) {
  if (matchEnd) matchEnd->EndGame(outcome);
}

// ---- buttons ---------------------------------------------------------------------------------

// Over a joystick move area there are no move buttons: its arrows are the stick's
// (MoveUIControl lights them), and a press here leaves them alone.
void GameUI::LeftBtnDown() {
  if (leftBtn) SetAlpha(leftBtnImg, kPressedIconAlpha);
  if (Player* p = LivePlayer()) p->MoveBtnClicked(true);
}
// The icon is restored even if the fighter died during the press; only the call to the fighter
// needs a live one. The other release handlers work the same way.
void GameUI::LeftBtnUp() {
  if (leftBtn) SetAlpha(leftBtnImg, 1);
  if (Player* p = LivePlayer()) p->MoveBtnLeave();
}
void GameUI::RightBtnDown() {
  if (rightBtn) SetAlpha(rightBtnImg, kPressedIconAlpha);
  if (Player* p = LivePlayer()) p->MoveBtnClicked(false);
}
void GameUI::RightBtnUp() {
  if (rightBtn) SetAlpha(rightBtnImg, 1);
  if (Player* p = LivePlayer()) p->MoveBtnLeave();
}
void GameUI::JumpBtnDown() {
  SetAlpha(jumpBtnImg, kPressedIconAlpha);
  if (Player* p = LivePlayer()) p->JumpBtnClicked();
}
void GameUI::JumpBtnUp() { SetAlpha(jumpBtnImg, 1); }
void GameUI::LightAttackBtnDown() {
  SetAlpha(lightAttackBtnImg, kPressedIconAlpha);
  if (Player* p = LivePlayer()) p->AttackBtnClicked();
}
// The attack passes on its release as well as its press, unlike jump and throw, which tell the
// fighter only about the press.
void GameUI::LightAttackBtnUp() {
  SetAlpha(lightAttackBtnImg, 1);
  if (Player* p = LivePlayer()) p->AttackBtnUp();
}
void GameUI::SkillAttackDown() {
  SetAlpha(skillAttackBtnImg, kPressedIconAlpha);
  if (Player* p = LivePlayer()) p->ThrowWeaponDown();
}
void GameUI::SkillAttackUp() { SetAlpha(skillAttackBtnImg, 1); }

void GameUI::CheckThrowWeaponBtn(bool state) {
  UI_Util::SetAlpha(skillAttackBtnImg, state ? 1.0f : kThrowOffAlpha);
  // This runs every frame while the player lives, so the button is touched only when its state has
  // to change.
  if (heavyAttackBtn && heavyAttackBtn->interactable() != state) heavyAttackBtn->SetInteractable(state);
}

void GameUI::EnableInteracts() { SetActiveIf(disInteracts, false); }

// Covers the throw button and uncovers it evenly over kSkillShadeSeconds: halfway through, a shade
// of 116 is 58 high. The icon stays dimmed until the end.
void GameUI::ToEnableSkillBtn() {
  if (!skillBlurImg) return;
  // Stops a shade that is still shrinking, so that two tweens never drive the same height.
  skillShade_.Kill();
  RectTransform& shade = skillBlurImg->rectTransform();
  shade.SetHeight(skillShadeHeight_);
  skillBlurImg->gameObject().SetActive(true);
  SetAlpha(skillAttackBtnImg, kShadedIconAlpha);
  skillShade_ = Tweens::Height(shade, 0, kSkillShadeSeconds).SetEase(Ease::Linear).OnComplete([this] {
    SetAlpha(skillAttackBtnImg, 1);
    skillBlurImg->gameObject().SetActive(false);
  });
}

void GameUI::ShowRespawnPanel(bool giveUp, bool respawn) {
  // The panel takes the offers the other way round.
  if (respawnUI) respawnUI->Show(respawn, giveUp);
}

void GameUI::SetAlpha(Graphic* picture, float a) {
  if (picture) picture->SetAlpha(a);
}

// Reaches the parent and its direct children only; deeper graphics keep their alpha.
void GameUI::SetAlphaAll(Transform& parent, float a) {
  if (Graphic* own = parent.gameObject().GetComponent<Graphic>()) own->SetAlpha(a);
  for (int i = 0; i < parent.childCount(); ++i)
    if (Graphic* g = parent.GetChild(i)->gameObject().GetComponent<Graphic>()) g->SetAlpha(a);
}

void GameUI::LuckySpinClicked() {
  if (!luckySpinPopup) return;
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  luckySpinPopup->panelObject().SetActive(true);
}

void GameUI::ChangeSkinClicked() {
  if (!changeSkinPopup) return;
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  // The HUD's test rigs have no camera controller; every scene with the HUD has one.
  if (CameraController::instance()) CameraController::instance()->mPause = true;
  changeSkinPopup->panelObject().SetActive(true);
  changeSkinPopup->Show(EquipmentUtil::GetCurrentPlayerColor());
}

// ---- match events ----------------------------------------------------------------------------

void GameUI::OnGetGunEvent() {
  if (lightAttackBtnImg && gunSp) lightAttackBtnImg->sprite = gunSp;
}

void GameUI::OnRemoveGunEvent() {
  if (lightAttackBtnImg && swordSp) lightAttackBtnImg->sprite = swordSp;
}

// Other fighters' deaths leave the HUD as it is.
void GameUI::CharacterDiedEvent(MatchFighter* dead) {
  if (!dead || dead->entityType() != EntityType::Player) return;
  HideControls();
  // Has to happen here: with no live player LateUpdate returns before its own check, and a skill
  // cut short by death would leave the blocker on.
  SetActiveIf(disInteracts, false);
}

void GameUI::HideControls() {
  SetActiveIf(controlRect, false);
  if (skill_InGame_UI) skill_InGame_UI->panelObject().SetActive(false);
}

// Blocks the HUD for the length of the skill; LateUpdate lifts the block once the fighter has left
// the SkillAttack state.
void GameUI::PlayerActionSkillEvent() { SetActiveIf(disInteracts, true); }

// Undoes HideControls, which ran when the player died.
void GameUI::PlayerRespawnEvent() {
  SetActiveIf(controlRect, true);
  ShowSkillBar();
}

void GameUI::SkinPickedEvent() { ChangeColor(); }

void GameUI::ShowRewardPopupEvent(const ItemRewardData& param) {
  if (!rewardPopup) return;
  rewardPopup->panelObject().SetActive(true);
  rewardPopup->Show(param);
}

// ---- colours and wins ------------------------------------------------------------------------

void GameUI::ChangeColor() {
  // The player's wins follow the player to the new colour; the colour left behind takes
  // the count the new one had.
  const SkinColor oldColor = Config::oldColor;
  const SkinColor current = EquipmentUtil::GetCurrentPlayerColor();
  if (oldColor != SkinColor::None && current != SkinColor::None) {
    // The enum names serve as keys to the win counts, so they must match the names
    // ShowWinMatchAmount asks for, such as Red.
    const std::string oldName(EnumName(oldColor)), currentName(EnumName(current));
    // Both counts are read before either is written, or the swap would lose one. With Red at 3 and
    // Blue at 1, a player going from Red to Blue leaves Blue at 3 and Red at 1.
    const int a = WinsOf(oldName), b = WinsOf(currentName);
    CharacterData::CharacterWin[currentName] = a;
    CharacterData::CharacterWin[oldName] = b;
    auto setAvatar = [this](SkinColor color, const Sprite* sprite) {
      auto it = skinAvatars.find(color);
      if (it != skinAvatars.end() && it->second && sprite) it->second->sprite = sprite;
    };
    // The new colour shows the skin the player wears; the colour left behind gets the avatar that
    // goes by its own name.
    setAvatar(current, EquipmentUtil::GetAvatar(EquipmentUtil::GetCurrentPlayerSkinName()));
    setAvatar(oldColor, EquipmentUtil::GetAvatar(oldName));
  }
  ShowWinMatchAmount();
  // Written last, since the swap above needs the old value. Config outlives this HUD, so without
  // this the next Start would see a difference and swap the wins again.
  Config::oldColor = current;
}

void GameUI::ShowWinMatchAmount() {
  if (redWinMatchAmountTxt) redWinMatchAmountTxt->SetText(CharacterData::GetWinMatchAmount("Red"));
  if (yellowWinMatchAmountTxt) yellowWinMatchAmountTxt->SetText(CharacterData::GetWinMatchAmount("Yellow"));
  if (blueWinMatchAmountTxt) blueWinMatchAmountTxt->SetText(CharacterData::GetWinMatchAmount("Blue"));
  if (purpleWinMatchAmountTxt) purpleWinMatchAmountTxt->SetText(CharacterData::GetWinMatchAmount("Purple"));
}

}  // namespace tb
