#include "hud/skill_bar.h"

#include <cmath>
#include <string>

#include "common/event_dispatcher.h"
#include "fighters/player.h"
#include "hud/ui_util.h"
#include "sound/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/sprite.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "progression/game_data.h"
#include "progression/profile_values.h"
#include "progression/string_define.h"
#include "services/ads_manager.h"

namespace tb {

// ---- one button ------------------------------------------------------------------------------

void Skill_ItemView::Awake() {
  // btn must be assigned before Awake runs; without it the view can only be pressed through a
  // direct call to Click.
  if (btn) btn->onClick.AddListener([this] { Click(); });
}

void Skill_ItemView::Setup(CharacterSkill _characterSkill) {
  characterSkill = _characterSkill;
  if (GameData::instance)
    if (const Sprite* sp = GameData::instance->GetSkillSprite(characterSkill)) {
      if (icon) icon->sprite = sp;
      // Adding zero loads the saved stock into amount and refreshes both badges; a profile without
      // the key gets 0 stored.
      IncreaseAmount(0);
    }
  // Comes after the stock display, so a button without a skill ends up with both badges hidden,
  // whatever IncreaseAmount switched on.
  if (characterSkill == CharacterSkill::None) {
    if (countDownImg) countDownImg->gameObject().SetActive(false);
    if (amountTxt && amountTxt->transform().parent()) amountTxt->transform().parent()->gameObject().SetActive(false);
    if (adImg) adImg->gameObject().SetActive(false);
  }
}

void Skill_ItemView::IncreaseAmount(int n) {
  const std::string key = StringDefine::Key(StringDefine::PLAYER_SKILL, ToInt(characterSkill));
  amount = ProfileValues::Add(key, n);
  if (amountTxt) {
    amountTxt->SetText(std::to_string(amount));
    if (Transform* badge = amountTxt->transform().parent()) badge->gameObject().SetActive(amount != 0);
  }
  if (adImg) adImg->gameObject().SetActive(amount == 0);
}

// The overlay's fill is the cool-down state itself, with no separate timer; a button without an
// overlay never cools down.
bool Skill_ItemView::coolingDown() const { return countDownImg && countDownImg->fillAmount > 0; }

void Skill_ItemView::SetIconAlpha(float a) { UI_Util::SetAlpha(icon, a); }

void Skill_ItemView::CountDown() {
  if (characterSkill == CharacterSkill::None || !countDownImg) return;
  // Stops a sweep still running, which would otherwise go on lowering the fill that is set to 1
  // next.
  countDown_.Kill();
  countDownImg->fillAmount = 1;
  // An empty button stays bright: it is the advertisement offer, clickable at any time.
  SetIconAlpha(amount <= 0 ? 1.0f : kDimmedAlpha);
  // The fill must be 0 before Blur runs, because Blur asks coolingDown(). Passing isBlur again
  // brings back the brightness that was requested during the sweep.
  countDown_ = Tweens::Fill(*countDownImg, 0, kCoolDownSeconds).SetEase(Ease::Linear).OnComplete([this] {
    countDownImg->fillAmount = 0;
    Blur(isBlur);
  });
}

void Skill_ItemView::Blur(bool blur) {
  if (characterSkill == CharacterSkill::None) return;
  // Remembered even while cooling down, when it changes nothing visible, so that the end of the
  // sweep can apply it.
  isBlur = blur;
  if (amount <= 0)
    SetIconAlpha(1);
  else if (!coolingDown())
    SetIconAlpha(blur ? kDimmedAlpha : 1.0f);
  else
    SetIconAlpha(kDimmedAlpha);
}

void Skill_ItemView::Refuse() {
  ++refusals_;
  if (AudioManager* audio = AudioManager::instance) audio->PlaySoundUI(AudioType::SkillDenied);
  if (!icon) return;
  Transform& t = icon->transform();
  if (shake_) shake_.Kill();
  else iconHome_ = t.localPosition();
  const Vector3 home = iconHome_;
  Transform* moved = &t;
  // A quick side-to-side shake that dies out; on unscaled time, so it shows during a freeze.
  shake_ = Tweens::Float(0, 1, kShakeSeconds, [moved, home](float k) {
             const float dx = std::sin(k * Mathf::kPi * 6) * (1 - k) * kShakePixels;
             moved->SetLocalPosition({home.x + dx, home.y, home.z});
           })
               .SetEase(Ease::Linear)
               .SetUpdate(true)
               .SetTarget(icon->gameObject());
}

void Skill_ItemView::Click() {
  if (characterSkill == CharacterSkill::None) return;
  if (amount <= 0) {
    // Empty: it says so, then offers the refill.
    Refuse();
    AdsManager* ads = AdsManager::instance;
    if (!ads) return;  // no advertising in this scene: no refill
    Ref<Skill_ItemView> self(this);
    ads->ShowRewardedAd(
        [self] {
          if (Skill_ItemView* v = self.Get()) {
            v->IncreaseAmount(kAdRefill);
            v->Blur(v->isBlur);
          }
        },
        nullptr, "GetSkill_" + std::string(EnumName(characterSkill)), 0);
    return;
  }
  if (coolingDown() || isBlur) {
    Refuse();
    return;
  }
  // A dead fighter performs nothing, so it spends nothing.
  Player* p = Player::instance();
  if (!p || !p->IsLive()) return;
  IncreaseAmount(-1);
  EventDispatcherExtension::PostEvent<EventID::PlayerActionSkill>(*this, characterSkill);
}

// ---- the bar ---------------------------------------------------------------------------------

void Skill_InGame_UI::Awake() {
  SceneContext::Set(this);
  skill_ItemViews.clear();
  if (!container) return;
  for (int i = 0; i < container->childCount(); ++i) {
    Skill_ItemView* view = container->GetChild(i)->gameObject().GetComponent<Skill_ItemView>();
    if (!view) continue;
    view->Setup(i == 0 ? CharacterSkill::Kame : i == 1 ? CharacterSkill::Rasengan : CharacterSkill::None);
    skill_ItemViews.push_back(view);
  }
}

void Skill_InGame_UI::OnDestroy() {
  SceneContext::Clear(this);
}

void Skill_InGame_UI::OnEnable() {
  // The stock may have changed while the bar was hidden (a reward, another screen).
  for (Skill_ItemView* v : skill_ItemViews)
    if (v->characterSkill != CharacterSkill::None) v->ShowStock();
  events_.Listen<EventID::PlayerActionSkill>(this, &Skill_InGame_UI::PlayerActionSkillEvent);
  SceneContext::Set<SkillButtons>(this, *this);
}

void Skill_InGame_UI::OnDisable() {
  events_.RemoveAll();
  SceneContext::Clear<SkillButtons>(this);
}

void Skill_InGame_UI::PressSkill(CharacterSkill skill) {
  for (Skill_ItemView* v : skill_ItemViews)
    if (v->characterSkill == skill) v->Click();
}

void Skill_InGame_UI::Show() {
  for (Skill_ItemView* v : skill_ItemViews) v->CountDown();
}

void Skill_InGame_UI::Blur(bool blur) {
  for (Skill_ItemView* v : skill_ItemViews) v->Blur(blur);
}

void Skill_InGame_UI::PlayerActionSkillEvent() { Show(); }

// ---- layout ----------------------------------------------------------------------------------

namespace {

constexpr float kSkillButtonSize = 112;

Skill_ItemView& BuildSkillButton(Transform& parent, const char* name, Vector2 position, Color tint) {
  Image& face = Ui::CreateImage(parent, name, Ui::kBottomRight, position, {kSkillButtonSize, kSkillButtonSize}, tint,
                                Sprites::Load("sprites/hud/button.png"));
  Button& b = face.gameObject().AddComponent<Button>();
  b.targetGraphic = &face;
  const float iconSide = kSkillButtonSize * 0.7f;
  Image& icon = Ui::CreateImage(face.transform(), "Icon", Ui::kCenter, {0, 0}, {iconSide, iconSide});
  icon.raycastTarget = false;
  icon.preserveAspect = true;
  // The cool-down sweeps away clockwise from the top, over the whole face.
  // The round face's own picture, darkened, so the sweep keeps the button's outline.
  Image& cool = Ui::CreateImage(face.transform(), "CountDown", Ui::kCenter, {0, 0},
                                {kSkillButtonSize, kSkillButtonSize}, Color{0.02f, 0.03f, 0.08f, 0.66f},
                                Sprites::Load("sprites/hud/button.png"));
  cool.type = ImageType::Filled;
  cool.fillMethod = FillMethod::Radial360;
  cool.fillOrigin = 2;
  cool.fillAmount = 0;
  cool.raycastTarget = false;
  // The stock: a small dark badge at the top right.
  Image& badge = Ui::CreateImage(face.transform(), "Amount", Ui::kTopRight, {6, 6}, {40, 40},
                                 Color::FromRgb(0x1E293B));
  badge.cornerRadius = 20;
  badge.raycastTarget = false;
  Text& count = Ui::CreateText(badge.transform(), "Text", Ui::kCenter, {0, 1}, {40, 40}, "0", 26);
  count.changing = true;
  count.alignment = TextAnchor::MiddleCenter;
  count.outlineWidth = 0;
  // The refill offer: an "AD" tag in the same corner.
  Image& ad = Ui::CreateImage(face.transform(), "Ad", Ui::kTopRight, {10, 6}, {58, 34}, Color::FromRgb(0xF59E0B));
  ad.cornerRadius = 12;
  ad.raycastTarget = false;
  Text& adText = Ui::CreateText(ad.transform(), "Text", Ui::kCenter, {0, 1}, {58, 34}, "AD", 24);
  adText.alignment = TextAnchor::MiddleCenter;
  adText.outlineWidth = 2;
  ad.gameObject().SetActive(false);

  auto& view = face.gameObject().AddComponent<Skill_ItemView>();
  view.btn = &b;
  view.icon = &icon;
  view.countDownImg = &cool;
  view.amountTxt = &count;
  view.adImg = &ad;
  return view;
}

}  // namespace

Skill_InGame_UI& BuildSkillBar(Transform& hudRoot) {
  RectTransform& bar = Ui::CreateRect(hudRoot, "SkillBar", Ui::kCenter, {0, 0}, {0, 0});
  bar.Stretch();
  RectTransform& buttons = Ui::CreateRect(bar.transform(), "Container", Ui::kCenter, {0, 0}, {0, 0});
  buttons.Stretch();
  // An outer arc around the attack button, within the right thumb's reach and inside the
  // right third of a 4:3 window, clear of the middle where the player's fighter stands.
  // The camera keeps the fighter out from under them at the arena's right edge.
  BuildSkillButton(buttons.transform(), "Kame", {-250, 196}, Color::FromRgb(0x7DD3FC));
  BuildSkillButton(buttons.transform(), "Rasengan", {-150, 330}, Color::FromRgb(0xC4B5FD));
  auto& ui = bar.gameObject().AddComponent<Skill_InGame_UI>();
  ui.container = &buttons.transform();
  // Hidden until the match starts; the HUD shows it.
  bar.gameObject().SetActive(false);
  return ui;
}

}  // namespace tb
