#pragma once
// ItemSprite: the catalogue record of one pickup kind: its picture, the coins it pays and the
// name of the template the object pool copies for it ("data/items.json").

#include <string>

#include "common/enums.h"

namespace tb {

class Sprite;
class Template;

struct ItemSprite {
  ItemType itemType = ItemType::None;
  std::string spPath;
  const Sprite* sp = nullptr;
  int coin = 0;
  std::string templateName;  // registered by the match's pickup templates

  // The registered template of that name, or null while none is registered.
  const Template* itemTemplate() const;
};

}  // namespace tb
