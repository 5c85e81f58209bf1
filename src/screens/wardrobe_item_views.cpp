/*
 * Fills a wardrobe card from one catalogue item. A Setup method keeps a pointer to its item,
 * places the picture, then passes the owned and in-use state and the bonuses to the shared
 * ShowState, which sets the lock, tick, card colour and numbers. The item is held by address only,
 * so it has to outlive the view's use of that pointer.
 */
#include "screens/wardrobe_item_views.h"

#include <string>

#include "fighters/fighter_look.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/color_data.h"
#include "progression/hat_data.h"
#include "progression/skin_data.h"
#include "progression/weapon_stat.h"
#include "screens/popup_widgets.h"

namespace tb {
namespace wardrobe_entries {

const Color kCardFace = Color::FromRgb(0x1E293B);
const Color kCardWorn = Color::FromRgb(0x166534);

}  // namespace wardrobe_entries


void WardrobeItemView::ShowState(bool owned, bool inUse, int atk, int hp) {
  PopupWidgets::SetShown(lockRect, !owned);
  PopupWidgets::SetShown(pickedRect, inUse);
  if (card) card->color = inUse ? wardrobe_entries::kCardWorn : wardrobe_entries::kCardFace;
  if (picture) picture->color = owned ? Color::White() : Color{0.72f, 0.76f, 0.84f, 1};
  // One nonzero bonus shows both numbers: atk 5 with hp 0 reads 5 and 0. With both at 0 the texts
  // keep their last values inside the hidden group.
  const bool stats = atk != 0 || hp != 0;
  PopupWidgets::SetShown(statGroup, stats);
  if (stats) {
    if (atkTxt) atkTxt->SetText(std::to_string(atk));
    if (hpTxt) hpTxt->SetText(std::to_string(hp));
  }
}

void ColorItemView::Setup(ColorData& color) {
  mColorData = &color;
  if (picture) picture->sprite = color.sprite;
  if (mark) {
    // A null shape, whether marks are switched off or none was found, hides the mark's object
    // below.
    const Sprite* shape = FighterLook::MarksShown() ? FighterLook::Mark(color.skinColor) : nullptr;
    mark->sprite = shape;
    mark->color = FighterLook::Tint(color.skinColor);
    PopupWidgets::SetShown(&mark->gameObject(), shape != nullptr);
  }
  const bool selected = color.Selected();
  ShowState(true, selected, 0, 0);
  PopupWidgets::SetShown(statGroup, false);  // a colour's bonus is part of the base stats
}

void HatItemView::Setup(HatData& hat) {
  hatData = &hat;
  if (picture) picture->sprite = hat.icon;
  const bool owned = hat.Unlocked();
  ShowState(owned, hat.Picked(), hat.atk, hat.hp);
}

void SkinItemView::Setup(SkinData& set) {
  skinData = &set;
  if (picture) picture->sprite = set.icon;
  const bool owned = set.Unlocked();
  ShowState(owned, set.Picked(), set.atk, set.hp);
}

void WeaponItemView::Setup(WeaponStat& weapon) {
  swordStat = &weapon;
  if (picture) {
    picture->sprite = weapon.sp;
    // Set both ways, so a card reused for a weapon with a picture brings back an object hidden by
    // one without.
    PopupWidgets::SetShown(&picture->gameObject(), weapon.sp != nullptr);
  }
  const bool owned = weapon.Unlocked();
  ShowState(owned, weapon.Picked(), weapon.atk, weapon.hp);
}

}  // namespace tb
