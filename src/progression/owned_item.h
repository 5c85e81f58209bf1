#pragma once
// The owned flag every wardrobe item keeps in the profile under its unlock key.

#include <string_view>

namespace tb::OwnedItem {

// Owned exactly when the key holds 1. An item owned from the start (price -1 or the default
// one) claims the key the first time it is asked.
bool Read(std::string_view unlockKey, bool ownedFromStart);
void Write(std::string_view unlockKey, bool owned);

}  // namespace tb::OwnedItem
