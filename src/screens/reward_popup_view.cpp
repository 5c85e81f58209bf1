/*
 * Shows one granted reward in a popup whose display slots are already set up. Show walks the
 * slots, leaves on those of the reward's kind, fills them and gathers a caption on the way; the
 * caption is written once, after the loop. Missing widgets or game data are stepped over, so a
 * partly wired popup still shows what it can.
 */
#include "screens/reward_popup_view.h"

#include <charconv>
#include <string>

#include "sound/audio_manager.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/my_util.h"
#include "progression/spin_util.h"
#include "screens/item_reward_data.h"

namespace tb {
namespace {

// The whole text must be a number: "12" gives 12, while "12a", an empty name or a value too large
// for int gives -1. A negative such as "-3" does come through, so Show tests for id >= 0.
int HatIdOf(const std::string& name) {
  int id = -1;
  auto r = std::from_chars(name.data(), name.data() + name.size(), id);
  return r.ec == std::errc() && r.ptr == name.data() + name.size() ? id : -1;
}

}  // namespace

void RewardPopupView::Awake() {
  if (closeBtn)
    closeBtn->onClick.AddListener([this] {
      if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
      gameObject().SetActive(false);
    });
}

void RewardPopupView::Show(const ItemRewardData& data) {
  std::string caption;
  for (ItemReward& slot : itemRewards) {
    const bool mine = slot.itemRewardType == data.itemRewardType;
    if (slot.rectTransform) slot.rectTransform->gameObject().SetActive(mine);
    if (!mine) continue;
    switch (data.itemRewardType) {
      case ItemRewardType::Skin:
        if (skeletonGraphic) {
          skeletonGraphic->gameObject().SetActive(true);
          if (skeletonGraphic->player()) SpinUtil::LoadAnim(*skeletonGraphic->player(), data.name, "", "idle");
        }
        caption = data.name;
        break;
      case ItemRewardType::Hat: {
        const int id = HatIdOf(data.name);
        if (slot.rectTransform) {
          Transform& list = slot.rectTransform->transform();
          // Child index stands for hat id, so an id of -1 or one past the last child hides them
          // all.
          for (int i = 0; i < list.childCount(); ++i) list.GetChild(i)->gameObject().SetActive(i == id);
        }
        const HatData* hat = id >= 0 ? HatData::GetHatByName(id) : nullptr;
        caption = hat ? hat->name : data.name;
        break;
      }
      case ItemRewardType::Weapon: {
        WeaponStat* weapon = GameData::instance ? GameData::instance->GetWeapon(data.name) : nullptr;
        if (slot.icon && weapon) slot.icon->sprite = weapon->sp;
        caption = weapon ? weapon->name : data.name;
        break;
      }
      default:
        break;
    }
  }
  // Coins take the amount; a kind without a case above leaves the caption empty.
  if (amount)
    amount->SetText(data.itemRewardType == ItemRewardType::Coin ? "x" + MyUtil::FormatMoney(data.amount) : caption);
}

}  // namespace tb
