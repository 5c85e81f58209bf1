/*
 * Finds the template by name on each call, storing no pointer.
 */
#include "progression/item_sprite.h"

#include "platform/core/template.h"

namespace tb {

const Template* ItemSprite::itemTemplate() const { return Template::Find(templateName); }

}  // namespace tb
