/*
 * Keeps ownership as 1 or 0 in the profile, where a read may itself write.
 */
#include "progression/owned_item.h"

#include "platform/storage/player_prefs.h"
#include "progression/profile_values.h"

namespace tb::OwnedItem {

bool Read(std::string_view unlockKey, bool ownedFromStart) {
  int value = ProfileValues::Get(unlockKey);
  // A stored 7 also arrives here as 0, the flag's fallback, so a starting item is claimed again.
  if (value == 0 && ownedFromStart) {
    PlayerPrefs::SetInt(unlockKey, 1);
    value = 1;
  }
  return value == 1;
}

void Write(std::string_view unlockKey, bool owned) { PlayerPrefs::SetInt(unlockKey, owned ? 1 : 0); }

}  // namespace tb::OwnedItem
