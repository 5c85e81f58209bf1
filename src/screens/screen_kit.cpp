/*
 * Makes the basic widgets of the screens under a parent the caller gives, with the shared look
 * already applied. Most functions create one object through Ui, set its style and return a
 * reference, so the caller can still adjust it or hang children on it. Nothing is remembered
 * between calls. Pictures and panels turn raycastTarget off so that they do not take touches meant
 * for what lies behind them.
 */
#include "screens/screen_kit.h"

#include <algorithm>

#include "platform/anim/skeleton_graphic.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/input_button_binding.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "progression/hat_data.h"
#include "sound/audio_manager.h"

namespace tb::ScreenKit {

Text& Label(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
            std::string_view text, float fontSize, Color color) {
  Text& t = Ui::CreateText(parent, std::move(name), anchor, position, size, text, fontSize, color);
  // The outline grows with the text but stays at least 2: size 44 gives about 3.1, while size 24
  // would give 1.7 and is raised to 2. The switch comes at size 28.
  t.outlineWidth = std::max(2.0f, fontSize / 14);
  t.outlineColor = kInk;
  t.shadowOffset = {0, -3};
  return t;
}

Image& Icon(Transform& parent, std::string name, Vector2 position, float size, const char* sprite) {
  Image& img = Ui::CreateImage(parent, std::move(name), Ui::kCenter, position, {size, size}, Color::White(),
                               sprite ? Sprites::Load(sprite) : nullptr);
  img.preserveAspect = true;
  img.raycastTarget = false;
  return img;
}

Button& ActionButton(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                     Color color) {
  Image& face = Ui::CreateImage(parent, std::move(name), anchor, position, size, color);
  // Half the shorter side makes the ends full half circles: a 200 x 54 button gets a radius of 27.
  face.cornerRadius = std::min(size.x, size.y) / 2;
  Button& b = face.gameObject().AddComponent<Button>();
  b.targetGraphic = &face;
  return b;
}

Image& Panel(Transform& parent, std::string name, Vector2 position, Vector2 size, Color inside) {
  Image& outer = Ui::CreateImage(parent, std::move(name), Ui::kCenter, position, size, Color{1, 1, 1, 0.16f});
  outer.cornerRadius = 30;
  outer.raycastTarget = false;
  // Six less in width and height leaves a rim of 3 on every side, and the radius drops by the same
  // 3, from 30 to 27, to keep the corners parallel. This must stay the first child: callers reach
  // the fill with GetChild(0).
  Image& inner = Ui::CreateImage(outer.transform(), "Inner", Ui::kCenter, {0, 0}, {size.x - 6, size.y - 6}, inside);
  inner.cornerRadius = 27;
  inner.raycastTarget = false;
  return outer;
}

InputBlocker& Blocker(Transform& parent, std::string name, float alpha) {
  RectTransform& rect = Ui::CreateRect(parent, std::move(name), Ui::kCenter, {0, 0}, {0, 0});
  // The zero size given above does not matter, because the rect is stretched over its parent here.
  rect.Stretch();
  InputBlocker& blocker = rect.gameObject().AddComponent<InputBlocker>();
  blocker.color = Color{0.02f, 0.03f, 0.08f, alpha};
  return blocker;
}

SkeletonGraphic& FighterPicture(Transform& parent, std::string name, Vector2 position, float units) {
  RectTransform& rect = Ui::CreateRect(parent, std::move(name), Ui::kCenter, position, {units * 2.4f, units * 3});
  rect.pivot = {0.5f, 0};  // the feet
  SkeletonGraphic& g = rect.gameObject().AddComponent<SkeletonGraphic>();
  g.skeletonPath = "skeletons/fighter.json";
  g.initialSkin = "Red";
  g.initialAnimation = "idle";
  g.unitsToCanvas = units;
  return g;
}

SkeletonGraphic& HatPicture(Transform& parent, std::string name, float units) {
  RectTransform& rect = Ui::CreateRect(parent, std::move(name), Ui::kCenter, {0, 0}, {units, units});
  rect.pivot = {0.5f, 0};
  SkeletonGraphic& g = rect.gameObject().AddComponent<SkeletonGraphic>();
  g.skeletonPath = "skeletons/hat.json";
  g.unitsToCanvas = units;
  return g;
}

void HatChildren(RectTransform& list, float size) {
  int last = -1;
  for (const HatData& h : HatData::All()) last = std::max(last, h.id);
  // Runs over ids, not table entries, so a gap still gets a blank child and index and id stay
  // equal. Ids 0 and 2 make three children, the middle one without a sprite; an empty table makes
  // none.
  for (int id = 0; id <= last; ++id) {
    HatData* hat = HatData::GetHatByName(id);
    Image& img = Ui::CreateImage(list.transform(), "Hat" + std::to_string(id), Ui::kCenter, {0, 0}, {size, size},
                                 Color::White(), hat ? hat->icon : nullptr);
    img.preserveAspect = true;
    img.raycastTarget = false;
    img.gameObject().SetActive(false);
  }
}

void BindKey(Button& button, const char* inputButton) {
  auto& binding = button.gameObject().AddComponent<InputButtonBinding>();
  binding.button = &button;
  binding.inputButton = inputButton;
}

void ClickSound() {
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
}

}  // namespace tb::ScreenKit
