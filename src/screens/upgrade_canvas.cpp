/*
 * Redraws the upgrade screen from the saved profile and carries out the purchase of a level.
 * Enabling the screen runs Show, which places the fighter and then fills in the values, the worn
 * items, the preview and the price, reading them afresh. A purchase takes the coins first, then
 * raises the level, recounts the rank points and redraws only the price and the values. LateUpdate
 * keeps the preview's hat on the fighter's "hat_tip" bone. Widget pointers are set from outside
 * and tested for null before use.
 */
#include "screens/upgrade_canvas.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "sound/audio_manager.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/color_data.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/player_data.h"
#include "progression/skin_data.h"
#include "progression/spin_util.h"
#include "progression/stat_util.h"
#include "screens/coin_view.h"

namespace tb {
namespace {

// Children awake after their parent: a picture the screen uses at once is made ready here.
void ReadyPicture(SkeletonGraphic* g) {
  // Skips a null picture, one already valid and one without a path, so repeated calls don't load
  // it again.
  if (g && !g->valid() && !g->skeletonPath.empty()) g->Initialize(g->skeletonPath);
}

// A null text is skipped, so a layout may leave a number out.
void WriteNumber(Text* t, long long value) {
  if (t) t->SetText(std::to_string(value));
}

void UpgradeClick() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
}

// The level after `level`; the last level has none.
int NextLevel(int level) { return level < PlayerData::MaxUpgradeLevel() ? level + 1 : level; }

// Places `hat` on `fighter`'s "hat_tip" bone; both are widgets of one parent. Without the
// bone the hat stays where it is.
void FollowHatTip(SkeletonGraphic* fighter, SkeletonGraphic* hat) {
  Vector2 tip;
  if (!fighter || !hat || !fighter->TryGetBoneLocalPosition("hat_tip", tip)) return;
  const Transform& f = fighter->transform();
  const Vector3 at = f.localPosition(), scale = f.localScale();
  // The tip is in the fighter's own space, so it is scaled before the fighter's position is added:
  // a fighter at (-270, -70) with scale 2 and a tip at (3, 40) puts the hat at (-264, 10).
  hat->transform().SetLocalPosition({at.x + tip.x * scale.x, at.y + tip.y * scale.y, 0});
  hat->transform().SetLocalScale(scale);
}

}  // namespace

// ---- one worn item ------------------------------------------------------------------------

void EquipmentItemView::Setup(const Equipment& e) {
  ReadyPicture(charAnimGraphic);
  // The type picks one of the three pictures and hides the other two, so a view can be set up
  // again with an item of another type.
  if (charAnimGraphic) charAnimGraphic->gameObject().SetActive(e.type == ItemRewardType::Skin);
  if (hatListRect) hatListRect->gameObject().SetActive(e.type == ItemRewardType::Hat);
  if (weaponIcon) weaponIcon->gameObject().SetActive(e.type == ItemRewardType::Weapon);
  if (hatAnimGraphic) hatAnimGraphic->gameObject().SetActive(false);
  if (e.type == ItemRewardType::Hat && hatListRect) {
    int id = -1;
    // The whole id must be a number: "7" shows child 7, while "7x" or a number too big for an int
    // becomes -1, which matches no child and hides them all.
    auto r = std::from_chars(e.id.data(), e.id.data() + e.id.size(), id);
    if (r.ec != std::errc() || r.ptr != e.id.data() + e.id.size()) id = -1;
    Transform& list = hatListRect->transform();
    for (int i = 0; i < list.childCount(); ++i) list.GetChild(i)->gameObject().SetActive(i == id);
  } else if (e.type == ItemRewardType::Skin && charAnimGraphic && charAnimGraphic->valid()) {
    charAnimGraphic->SetSkin(e.id);
    charAnimGraphic->SetSlotsToSetupPose();
    charAnimGraphic->SetAnimation(0, "idle", true);
  } else if (e.type == ItemRewardType::Weapon && weaponIcon) {
    // Without game data, or for an id it doesn't know, the icon gets a null sprite and not the
    // last weapon's.
    const WeaponStat* w = GameData::instance ? GameData::instance->GetWeapon(e.id) : nullptr;
    weaponIcon->sprite = w ? w->sp : nullptr;
  }
  WriteNumber(atkTxt, e.atk);
  WriteNumber(hpTxt, e.hp);
}

// ---- the screen ---------------------------------------------------------------------------

int UpgradeCanvas::Price(int level) {
  // Level 0 costs 100, level 1 costs 110 and level 10 costs 259 (259.37 truncated). From level 178
  // on the result no longer fits an int.
  const float price = 100.0f * std::pow(1.1f, static_cast<float>(level));
  // Past the largest int the cast would be undefined: the price stops there.
  if (!(price < 2147483648.0f)) return INT_MAX;
  return static_cast<int>(price);
}

void UpgradeCanvas::Awake() {
  ReadyPicture(charAnimGraphic);
  ReadyPicture(hatAnimGraphic);
  if (upgradeBtn) upgradeBtn->onClick.AddListener([this] { UpgradeBtnClicked(); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { CloseClicked(); });
}

void UpgradeCanvas::OnEnable() { Show(); }

void UpgradeCanvas::Show() {
  // Comes before ShowPreview, which places the hat relative to the fighter's position. The marker
  // is hidden once its position is copied.
  if (charAnimRect && charAnimGraphic) {
    charAnimGraphic->transform().SetLocalPosition(charAnimRect->transform().localPosition());
    charAnimRect->gameObject().SetActive(false);
  }
  ShowBaseInfo();
  ShowEquipment();
  ShowPreview();
  ShowPrice();
}

void UpgradeCanvas::ShowBaseInfo() {
  const int level = PlayerData::instance().UpgradeLevel();
  // At the last level `next` equals `level`, so both columns show the same values.
  const int next = NextLevel(level);
  WriteNumber(curLevelTxt, level);
  WriteNumber(nextLevelTxt, next);
  WriteNumber(curBaseAtkTxt, StatUtil::GetAtkBase(level));
  WriteNumber(nextBaseAtkTxt, StatUtil::GetAtkBase(next));
  WriteNumber(curBaseHpTxt, StatUtil::GetHpBase(level));
  WriteNumber(nextBaseHpTxt, StatUtil::GetHpBase(next));
  WriteNumber(hpEquipmentTxt, StatUtil::GetCurHpFromEquipment());
  WriteNumber(atkEquipmentTxt, StatUtil::GetCurAtkFromEquipment());
  WriteNumber(curHpTxt, StatUtil::GetCurHp());
  WriteNumber(curAtkTxt, StatUtil::GetCurAtk());
}

void UpgradeCanvas::ShowPrice() {
  const int level = PlayerData::instance().UpgradeLevel();
  const int price = Price(level);
  // Prices up to 9999 get a spacing of 15; from 10000 on, with five digits or more, the gaps
  // shrink to 10.
  if (horizontalLayout) horizontalLayout->spacing = price <= kWidePriceAbove ? kWideSpacing : kNarrowSpacing;
  const bool affordable = PlayerData::instance().Coin() >= price;
  // At the last level the button is off and the coin hint hidden whatever the purse holds, though
  // a price is still written. Below it, 99 coins against a price of 100 turn the button off and
  // show the hint; exactly 100 is enough.
  if (upgradeBtn) upgradeBtn->SetInteractable(level < PlayerData::MaxUpgradeLevel() && affordable);
  if (shortOfCoins) shortOfCoins->SetActive(level < PlayerData::MaxUpgradeLevel() && !affordable);
  WriteNumber(upgradePriceTxt, price);
}

void UpgradeCanvas::ShowEquipment() {
  if (!equipmentContainer) return;
  Transform& list = equipmentContainer->transform();
  // Null when the container has too few children or the child carries no view; `show` then skips
  // that slot.
  auto slot = [&](int i) -> EquipmentItemView* {
    Transform* child = i < list.childCount() ? list.GetChild(i) : nullptr;
    return child ? child->gameObject().GetComponent<EquipmentItemView>() : nullptr;
  };
  // A hidden card is not set up and keeps its old contents, so an empty Equipment will do for it.
  auto show = [&](int i, bool shown, const Equipment& e) {
    EquipmentItemView* view = slot(i);
    if (!view) return;
    view->gameObject().SetActive(shown);
    if (shown) view->Setup(e);
  };
  const SkinData* set = SkinData::CurrentPickedSkin();
  show(0, set != nullptr, set ? Equipment{ItemRewardType::Skin, set->name, set->hp, set->atk} : Equipment{});
  const HatData* hat = HatData::CurrentPickedHat();
  const bool hatShown = hat && hat->id != 0;  // hat 0 counts as none
  show(1, hatShown, hatShown ? Equipment{ItemRewardType::Hat, std::to_string(hat->id), hat->hp, hat->atk} : Equipment{});
  const WeaponStat* weapon = GameData::instance ? GameData::instance->GetCurSwordStat() : nullptr;
  // The default sword is not counted as equipment: its card stays hidden and it doesn't hold back
  // the hint.
  const bool weaponShown = weapon && !weapon->defaultSword;
  show(2, weaponShown, weaponShown ? Equipment{ItemRewardType::Weapon, weapon->id, weapon->hp, weapon->atk} : Equipment{});
  if (noEquipmentHint) noEquipmentHint->SetActive(!set && !hatShown && !weaponShown);
}

void UpgradeCanvas::ShowPreview() {
  // The worn set comes first, then the picked colour, then red, so there is a skin to load even
  // with nothing picked.
  std::string skin;
  if (const SkinData* set = SkinData::CurrentPickedSkin())
    skin = set->name;
  else if (const ColorData* color = ColorData::GetCurSkinColorData())
    skin = std::string(EnumName(color->skinColor));
  else
    skin = std::string(EnumName(SkinColor::Red));
  const HatData* hat = HatData::CurrentPickedHat();
  // A set that draws its own headgear wears no hat on top, as in the match.
  const SkinData* set = SkinData::CurrentPickedSkin();
  const bool hatShown = hat && hat->id >= 0 && !(set && set->headgear);
  if (hatAnimGraphic) {
    hatAnimGraphic->gameObject().SetActive(hatShown);
    // Here a hat is an animation of one hat skeleton, unlike in the item card, which switches
    // between child objects.
    if (hatShown) hatAnimGraphic->SetAnimation(0, EquipmentUtil::GetHatId(hat->id), true);
  }
  const WeaponStat* weapon = GameData::instance ? GameData::instance->GetCurSwordStat() : nullptr;
  if (charAnimGraphic && charAnimGraphic->player())
    SpinUtil::LoadAnim(*charAnimGraphic->player(), skin, weapon ? std::string_view(weapon->id) : std::string_view(),
                       "idle");
  // Places the hat at once; otherwise it would keep its old place until the next LateUpdate.
  FollowHatTip(charAnimGraphic, hatAnimGraphic);
}

void UpgradeCanvas::UpgradeBtnClicked() {
  PlayerData& player = PlayerData::instance();
  const int level = player.UpgradeLevel();
  if (level >= PlayerData::MaxUpgradeLevel()) return;
  const int price = Price(level);
  // The spend is checked: with too few coins nothing changes.
  if (!CoinView::AddCoin(-price)) {
    // The purse may have changed since the last redraw, so the button and the hint are brought up
    // to date.
    ShowPrice();
    return;
  }
  UpgradeClick();
  // The level is stored before the redraw because ShowPrice and ShowBaseInfo read it back from the
  // profile. The worn items and the preview don't depend on it and are left alone.
  player.SetUpgradeLevel(level + 1);
  StatUtil::CalRankPointFromUpgrade();
  ShowPrice();
  ShowBaseInfo();
}

void UpgradeCanvas::CloseClicked() {
  UpgradeClick();
  // Only hides the screen; the next activation redraws it through OnEnable.
  gameObject().SetActive(false);
}

// The idle animation can move the bone, so the hat is placed again every frame.
void UpgradeCanvas::LateUpdate() { FollowHatTip(charAnimGraphic, hatAnimGraphic); }

}  // namespace tb
