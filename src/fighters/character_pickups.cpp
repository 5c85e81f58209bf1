// Pickups a fighter walks into: health, coins, weapons, and the advertisement weapons the
// player may take by watching a rewarded advertisement.

#include <string>

#include "common/event_dispatcher.h"
#include "common/saturating.h"
#include "fighters/character.h"
#include "match/game_manager.h"
#include "match/item.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"
#include "progression/item_util.h"
#include "progression/player_data.h"
#include "services/ads_manager.h"

namespace tb {

void Character::OnTriggerEnter2D(Collider2D& other) {
  GameObject& o = other.gameObject();
  if (!o.CompareTag("Item") || !IsLive()) return;
  Item* item = o.GetComponent<Item>();
  // Already taken this step by another fighter (or fallen out): nothing left to take.
  if (!item || !item->isLive) return;
  switch (item->itemType) {
    case ItemType::Apple:
      AddHp(false, Mathf::CeilToInt(static_cast<float>(currentHp) * 0.2f), false);
      PlaySound(AudioType::PickApple);
      TakeItem(*item);
      return;
    case ItemType::GoldendApple:
      AddHp(false, Mathf::CeilToInt(static_cast<float>(currentHp) * 0.5f), false);
      PlaySound(AudioType::PickAppleGold);
      TakeItem(*item);
      return;
    case ItemType::Coin:
      TakeItem(*item);
      return;
    default:
      break;
  }
  if (hasItemType != ItemType::None) return;  // one weapon at a time; the pickup stays
  if (ItemUtil::IsWeaponAd(item->itemType)) {
    if (isPlayer()) OfferAdWeapon(*item);
    return;
  }
  TakeWeapon(item->itemType, item);
}

void Character::TakeWeapon(ItemType type, Item* item) {
  const bool gun = ItemUtil::IsGun(type);
  if (!gun && !ItemUtil::IsSword(type) && !ItemUtil::IsPunch(type)) return;
  PlaySound(gun ? AudioType::PickGun : AudioType::PickSword);
  hasItemType = type;
  // The attack button shows the gun, or the sword for everything else.
  if (isPlayer()) {
    if (gun)
      EventDispatcherExtension::PostEvent<EventID::GetGun>(*this);
    else
      EventDispatcherExtension::PostEvent<EventID::RemoveGun>(*this);
  }
  if (item) TakeItem(*item);
}

void Character::TakeItem(Item& item) {
  GameManager* gm = GameManager::instance();
  if (gm) gm->CountFight(GameManager::FightAct::Pickup);
  if (isPlayer() && gm && gm->gameState == GameState::Playing && item.CoinValue != 0) {
    PlayerData& purse = PlayerData::instance();
    purse.SetCoin(SaturatingAdd(purse.Coin(), item.CoinValue, 0));
    gm->gameCoin = SaturatingAdd(gm->gameCoin, item.CoinValue, 0);
  }
  item.DestroyItem();
}

void Character::OfferAdWeapon(Item& item) {
  const ItemType offered = item.itemType;
  const char* verb = offered == ItemType::GunAd ? "GetGun" : offered == ItemType::SwordAd ? "GetSword" : "GetPunch";
  const ItemType granted =
      offered == ItemType::GunAd ? ItemType::Gun2 : offered == ItemType::SwordAd ? ItemType::Sword2 : ItemType::Punch2;
  Ref<Character> self(this);
  Ref<Item> pickup(&item);
  auto earned = [self, pickup, offered, granted] {
    Character* c = self.Get();
    if (!c || !c->IsLive()) return;
    // The move button let go during the advertisement no longer counts.
    if (MatchFighter* p = MatchFighter::PlayerFighter()) p->ReleaseMoveControl();
    Item* it = pickup.Get();
    // The pool may have handed the object out again meanwhile: only the offered pickup goes.
    if (it && !(it->isLive && it->itemType == offered)) it = nullptr;
    c->TakeWeapon(granted, it);
  };
  auto failed = [pickup, offered] {
    if (Item* it = pickup.Get(); it && it->isLive && it->itemType == offered) it->ShowText();
  };
  AdsManager* ads = AdsManager::instance;
  if (!ads) {
    failed();  // no advertising in this scene: as if none could be loaded
    return;
  }
  ads->ShowRewardedAd(earned, failed, std::string(verb) + std::string(EnumName(offered)), 0);
}

}  // namespace tb
