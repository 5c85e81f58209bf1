#pragma once
// The special-skill buttons of the match HUD. Each button (Skill_ItemView) holds a stock of
// uses kept in the saved profile ("PlayerSkill1", "PlayerSkill2"); a press spends one and
// posts PlayerActionSkill, which makes the player's fighter perform it. After any use both
// buttons cool down for 5 seconds; they are dimmed while the player may not act; an empty
// button offers three more uses for a rewarded advertisement. The bar (Skill_InGame_UI)
// binds its buttons to Kame and Rasengan and is what the HUD shows and dims.

#include "common/event_dispatcher.h"
#include <string>
#include <vector>

#include "common/enums.h"
#include "fighters/skill_buttons.h"
#include "hud/hud_panels.h"
#include "common/scene_context.h"
#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace tb {

class Button;
class Engine;
class Image;
class Text;
class Transform;

class Skill_ItemView final : public Component {
 public:
  static constexpr float kCoolDownSeconds = 5;
  static constexpr float kDimmedAlpha = 0.55f;
  static constexpr int kAdRefill = 3;
  // A refused press (cooling down, dimmed, empty): its sound and a shake of the icon.
  static constexpr float kShakeSeconds = 0.3f, kShakePixels = 9;

  // ---- layout ----------------------------------------------------------------------------
  Image* icon = nullptr;
  Button* btn = nullptr;
  Image* countDownImg = nullptr;  // radial overlay: 1 just used, 0 ready
  Text* amountTxt = nullptr;      // its parent is the stock badge
  Image* adImg = nullptr;         // the advertisement badge

  // ---- state -----------------------------------------------------------------------------
  int amount = 0;
  CharacterSkill characterSkill = CharacterSkill::None;
  bool isBlur = false;

  void Setup(CharacterSkill _characterSkill);
  void CountDown();
  void Blur(bool blur);
  void Click();
  // Reads the saved stock again and shows it.
  void ShowStock() { IncreaseAmount(0); }

  bool coolingDown() const;
  // Presses refused so far, and whether the icon still shakes from the last one.
  int refusals() const { return refusals_; }
  bool shaking() const { return shake_.IsActive(); }

  void Awake() override;

 private:
  // Adds n to the saved stock and shows it.
  void IncreaseAmount(int n);
  void SetIconAlpha(float a);
  void Refuse();
  Tween countDown_;
  Tween shake_;
  Vector3 iconHome_{};
  int refusals_ = 0;
};

// While enabled it is the scene's SkillButtons: the skill keys press its buttons.
class Skill_InGame_UI final : public Component, public SkillBar, public SkillButtons {
 public:
  // The scene's Skill_InGame_UI (SceneContext), null when the scene has none.
  static Skill_InGame_UI* instance() { return SceneContext::Find<Skill_InGame_UI>(); }

  Transform* container = nullptr;
  std::vector<Skill_ItemView*> skill_ItemViews;

  GameObject& panelObject() override { return gameObject(); }
  void Show() override;
  void Blur(bool blur) override;
  void PressSkill(CharacterSkill skill) override;

  void PlayerActionSkillEvent();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  EventListeners events_;
};

// Builds the bar and its two buttons on the HUD's canvas, above the jump button.
Skill_InGame_UI& BuildSkillBar(Transform& hudRoot);

}  // namespace tb
