/*
 * Builds the pieces popups share: buttons, panels, a coin counter and key navigation. The builders
 * hang their images and labels under the given parent, placed from its centre, and the buttons
 * come back without a click handler, which is the caller's to add. SetShown switches objects on
 * and off afterwards.
 */
#include "screens/popup_widgets.h"

#include <algorithm>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "screens/coin_view.h"
#include "sound/audio_manager.h"

namespace tb::PopupWidgets {

// Acts only on a change and ignores null, so it can be called every frame.
void SetShown(GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

Button& PillButton(Transform& parent, std::string name, Vector2 position, Vector2 size, Color color, const char* icon,
                   std::string_view label, float fontSize) {
  Image& face = Ui::CreateImage(parent, name, Ui::kCenter, position, size, color);
  face.cornerRadius = size.y / 2;
  Button& b = face.gameObject().AddComponent<Button>();
  // PopupNavigator passes over buttons without a target graphic.
  b.targetGraphic = &face;
  const float iconSize = size.y * 0.6f;
  Image& img = Icon(face.transform(), "Icon", {-size.x / 2 + size.y * 0.55f, 0}, iconSize, icon);
  // The icon child exists either way; cleared, it leaves no blank square.
  if (!icon) img.color = Color::Clear();
  // Makes room for the icon: at 300 by 80 the label is 244 wide, centred at 24; without an icon it
  // is 284 wide, centred at 4.
  const float left = icon ? size.y * 0.5f : 0;
  Text& t = Label(face.transform(), "Label", Ui::kCenter, {left / 2 + 4, 0}, {size.x - left - 16, size.y - 8}, label,
                  fontSize);
  t.alignment = TextAnchor::MiddleCenter;
  return b;
}

Image& Panel(Transform& parent, std::string name, Vector2 position, Vector2 size, Color inside) {
  Image& outer = ScreenKit::Panel(parent, std::move(name), position, size, inside);
  // Only the outer image turns faint white; the inside colour went to ScreenKit::Panel.
  outer.color = Color{1, 1, 1, 0.18f};
  outer.raycastTarget = true;  // a touch on the panel does not fall through to the dim layer
  return outer;
}

Image& Pane(Transform& parent, std::string name, Vector2 position, Vector2 size) {
  Image& pane = Ui::CreateImage(parent, std::move(name), Ui::kCenter, position, size, kPane);
  pane.cornerRadius = 22;
  // A pane is mere backdrop, so touches pass through it.
  pane.raycastTarget = false;
  return pane;
}

void CoinCounter(Transform& parent, Vector2 position) {
  Image& pill = Ui::CreateImage(parent, "Coins", Ui::kCenter, position, {210, 62}, Color::White(),
                                Sprites::Load("sprites/hud/pill.png"));
  pill.raycastTarget = false;
  Icon(pill.transform(), "Coin", {-72, 0}, 48, "sprites/items/coin.png");
  Text& amount = Label(pill.transform(), "Amount", Ui::kCenter, {22, 0}, {140, 54}, "0", 34);
  // The view sits on the pill and is given the label, which reads "0" until something writes to
  // it.
  CoinView& view = pill.gameObject().AddComponent<CoinView>();
  view.amountTxt = &amount;
}

Button& CloseButton(Transform& parent, Vector2 position) {
  Image& face = Ui::CreateImage(parent, "CloseBtn", Ui::kCenter, position, {64, 64}, kRed);
  // Half of 64, which makes the face a circle.
  face.cornerRadius = 32;
  Button& b = face.gameObject().AddComponent<Button>();
  b.targetGraphic = &face;
  // An invisible icon gives this button the same "Icon" and "Label" children as PillButton.
  Icon(face.transform(), "Icon", {0, 0}, 1, nullptr).color = Color::Clear();
  Text& x = Label(face.transform(), "Label", Ui::kCenter, {0, 2}, {60, 60}, "X", 36);
  x.alignment = TextAnchor::MiddleCenter;
  return b;
}

// Adds a new navigator at each call, so call it once per popup. The first selected button is left
// to the caller, as BuildPausePanel sets it.
FocusNavigator& Navigator(RectTransform& popup) {
  auto& nav = popup.gameObject().AddComponent<FocusNavigator>();
  nav.onlyOnTop = true;  // the reward popup and the advertisements come over it
  nav.holdKeys = true;
  // An arrow reaches anything that way: the close button lies far off to the side of the tabs.
  nav.sideReach = std::numeric_limits<float>::infinity();
  nav.onMove.AddListener([] {
    // Looked up at each move, so the navigator works without an audio manager, just silently.
    if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  });
  return nav;
}

}  // namespace tb::PopupWidgets
