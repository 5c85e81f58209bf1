#pragma once
// The pieces the wardrobe and the lucky spin are built from, in the look of the screens over
// the match: ScreenKit's labels, icons and dimmed layer, pill buttons with an icon and a label,
// the framed panel, the coin counter and the popup's keyboard and pad focus.

#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "screens/screen_kit.h"

namespace tb {

class Button;
class FocusNavigator;
class GameObject;
class Image;
class InputBlocker;
class RectTransform;
class Text;
class Transform;

namespace PopupWidgets {

// Activates or deactivates only on a change (an OnEnable / OnDisable each time is not free).
void SetShown(GameObject* object, bool shown);
template <class W>
void SetShown(W* widget, bool shown) {
  if (widget) SetShown(&widget->gameObject(), shown);
}

using ScreenKit::kBlue;
using ScreenKit::kGold;
using ScreenKit::kGreen;
using ScreenKit::kInk;
inline const Color kPurple = Color::FromRgb(0x7C3AED);
inline const Color kAmber = Color::FromRgb(0xD97706);
inline const Color kSlate = Color::FromRgb(0x475569);
inline const Color kRed = Color::FromRgb(0xDC2626);
inline const Color kPanel{0.09f, 0.12f, 0.22f, 0.97f};
inline const Color kPane{0.05f, 0.07f, 0.15f, 0.85f};

using ScreenKit::Blocker;
using ScreenKit::Icon;
using ScreenKit::Label;
// A rounded button; an icon (first child, may be empty) and a label (second child).
Button& PillButton(Transform& parent, std::string name, Vector2 position, Vector2 size, Color color,
                   const char* icon, std::string_view label, float fontSize = 30);
// The popups' panel: like ScreenKit's, a shade lighter rim, and it takes the touches on it.
Image& Panel(Transform& parent, std::string name, Vector2 position, Vector2 size, Color inside = kPanel);
Image& Pane(Transform& parent, std::string name, Vector2 position, Vector2 size);
// A coin counter pill (CoinView) centred at `position`.
void CoinCounter(Transform& parent, Vector2 position);
// A round red close button with an X.
Button& CloseButton(Transform& parent, Vector2 position);
// The keys and the pad for `popup`: only while it is on top, holding the fighter's keys while
// it is up, with a click per move.
FocusNavigator& Navigator(RectTransform& popup);

}  // namespace PopupWidgets
}  // namespace tb
