/*
 * Sorts item kinds in two ways: the sword, gun and punch tests look for a word in the lower-cased
 * enum name, while the other tests compare against listed values. Changing an entry's text in the
 * enum's name table can therefore change the result of the first group.
 */
#include "progression/item_util.h"

#include <string_view>

namespace tb {
namespace {

// Whether the kind's name, in lower case, contains `word` (itself lower case).
bool NameContains(ItemType type, std::string_view word) {
  std::string_view name = EnumName(type);
  if (name.size() < word.size()) return false;
  // Stops at the last start where `word` still fits. In "FireSword" (9 letters) "sword" (5) is
  // tried at 0 to 4 and matches at 4.
  for (size_t i = 0; i + word.size() <= name.size(); ++i) {
    size_t j = 0;
    for (; j < word.size(); ++j) {
      char c = name[i + j];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[j]) break;
    }
    if (j == word.size()) return true;
  }
  return false;
}

}  // namespace

const std::vector<ItemType> ItemUtil::canFallingWeapons = {ItemType::Punch,     ItemType::Sword,
                                                           ItemType::IronSword, ItemType::WoodSword,
                                                           ItemType::FireSword, ItemType::UraSword};

bool ItemUtil::IsHealthItem(ItemType type) { return type == ItemType::Apple || type == ItemType::GoldendApple; }

// Works by exclusion: a new kind counts as a weapon until it is listed here, so a new food or coin
// kind has to be added.
bool ItemUtil::IsWeaponItem(ItemType type) {
  return type != ItemType::None && type != ItemType::Apple && type != ItemType::GoldendApple &&
         type != ItemType::Coin;
}

bool ItemUtil::IsSword(ItemType type) { return NameContains(type, "sword"); }
bool ItemUtil::IsGun(ItemType type) { return NameContains(type, "gun"); }
bool ItemUtil::IsPunch(ItemType type) { return NameContains(type, "punch"); }

// Exact kinds only, so IronSword is not normal.
bool ItemUtil::IsWeaponNormal(ItemType type) {
  return type == ItemType::Sword || type == ItemType::Gun || type == ItemType::Punch;
}

bool ItemUtil::IsLegendWeapon(ItemType type) {
  return type == ItemType::Sword2 || type == ItemType::Gun2 || type == ItemType::Punch2;
}

}  // namespace tb
