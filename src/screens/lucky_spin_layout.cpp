// The lucky spin's layout: the ring of twelve slots round the large view of the slot under
// the highlight, and beside it the odds of each tier and the three ways to spin. Kept
// inside the middle 960 units so a 4:3 window shows it whole.

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "screens/lucky_spin_popup.h"
#include "screens/popup_widgets.h"
#include "screens/screen_effects.h"
#include "screens/toast.h"

namespace tb {
namespace lucky_spin_layout {

using namespace PopupWidgets;

// Builds the lucky spin popup in one pass and returns its LuckySpinPopupView, whose pointers lead
// to the parts that change while it is used. BuildTree puts the ring at the left and the odds and
// buttons at the right, and Slot makes both the small ring slots and the large middle view, so the
// two can be filled in the same way. Creation order matters throughout, because later siblings lie
// over earlier ones. BuildLuckySpinPopup is the entry point and runs BuildTree inside the engine's
// Construct.
constexpr Vector2 kRingCentre{-175, -36};
constexpr float kRingRadius = 200;
constexpr float kSlot = 90;

// Every part scales with size, so one function serves both uses: at 90 the picture is about 56
// wide and the amount's font 18, at 170 about 105 and 34. The inner disc is 10 smaller than the
// frame, which leaves a ring of 5 in the frame's colour. That colour starts as the grey of the
// Common tier, and the picture starts without a sprite.
LuckySpinItemView& Slot(Transform& parent, std::string name, Vector2 at, float size) {
  Image& frame = Ui::CreateImage(parent, std::move(name), Ui::kCenter, at, {size, size}, Color::FromRgb(0x94A3B8));
  frame.cornerRadius = size / 2;
  frame.raycastTarget = false;
  Image& inner = Ui::CreateImage(frame.transform(), "Inner", Ui::kCenter, {0, 0}, {size - 10, size - 10},
                                 Color::FromRgb(0x1E293B));
  inner.cornerRadius = (size - 10) / 2;
  inner.raycastTarget = false;
  LuckySpinItemView& view = frame.gameObject().AddComponent<LuckySpinItemView>();
  view.frame = &frame;
  view.picture = &Icon(frame.transform(), "Picture", {0, size * 0.06f}, size * 0.62f, nullptr);
  view.amount = &Label(frame.transform(), "Amount", Ui::kCenter, {0, -size * 0.3f}, {size + 20, size * 0.3f}, "", size * 0.2f);
  Image& owned = Icon(frame.transform(), "Owned", {size * 0.36f, size * 0.36f}, size * 0.3f, "sprites/screens/check.png");
  view.ownedMark = &owned.gameObject();
  // Hidden from the start; a slot shows the check mark only once other code turns it on.
  owned.gameObject().SetActive(false);
  return view;
}

LuckySpinPopupView& BuildTree(Transform& root) {
  RectTransform& popup = Ui::CreateRect(root, "LuckySpinPopup", Ui::kCenter, {0, 0}, {0, 0});
  popup.Stretch();
  Transform& r = popup.transform();
  Blocker(r, "Dim", 0.72f);
  // Below the banner strip, which stays over every screen along the top right.
  Image& panel = Panel(r, "Panel", {0, -40}, {940, 620});
  Transform& p = panel.transform();
  LuckySpinPopupView& view = popup.gameObject().AddComponent<LuckySpinPopupView>();

  Text& title = Label(p, "Title", Ui::kCenter, {-300, 268}, {320, 64}, "Lucky Spin", 46, kGold);
  title.alignment = TextAnchor::MiddleLeft;
  CoinCounter(p, {255, 270});
  Button& close = CloseButton(p, {418, 270});

  // The ring: a disc, the highlight under the slots, the slots, the large view in the middle.
  Image& disc = Ui::CreateImage(p, "Disc", Ui::kCenter, kRingCentre, {2 * kRingRadius + 116, 2 * kRingRadius + 116},
                                kPane);
  disc.cornerRadius = kRingRadius + 58;
  disc.raycastTarget = false;
  Image& rim = Ui::CreateImage(p, "Rim", Ui::kCenter, kRingCentre, {2 * kRingRadius - 80, 2 * kRingRadius - 80},
                               Color{1, 1, 1, 0.05f});
  rim.cornerRadius = kRingRadius - 40;
  rim.raycastTarget = false;
  RectTransform& ring = Ui::CreateRect(p, "Ring", Ui::kCenter, kRingCentre, {10, 10});
  // Made before the slots so that it lies under them, and 30 wider, so a gold edge of 15 shows
  // round the chosen one. It shares the parent "Ring" with the slots, so a slot's position can be
  // given to it unchanged. Until it is moved it sits in the centre, under the large view.
  Image& round = Ui::CreateImage(ring.transform(), "Round", Ui::kCenter, {0, 0}, {kSlot + 30, kSlot + 30}, kGold);
  round.cornerRadius = (kSlot + 30) / 2;
  round.raycastTarget = false;
  view.round = &round.rectTransform();
  for (int i = 0; i < LuckySpin::kRingSize; ++i) {
    // Clockwise from the top.
    const float a = 3.14159265f / 2 - 2 * 3.14159265f * static_cast<float>(i) / LuckySpin::kRingSize;
    view.container.push_back(&Slot(ring.transform(), "Slot" + std::to_string(i),
                                   {kRingRadius * std::cos(a), kRingRadius * std::sin(a)}, kSlot));
  }
  // Made after the ring and before the large view, so it glows round that view from behind. At 300
  // wide it stays just inside the slots, whose inner edge is 155 from the centre. At 40 degrees a
  // second a turn takes 9 seconds.
  Image& glow = Icon(p, "Celebration", kRingCentre, 300, "sprites/screens/glow.png");
  glow.gameObject().AddComponent<Spinner>().degreesPerSecond = 40;
  view.celebration = &glow.gameObject();
  view.resultSpinItemview = &Slot(p, "Result", kRingCentre, 170);
  // Before the first spin the middle shows the wheel itself.
  view.resultSpinItemview->picture->sprite = Sprites::Load("sprites/screens/wheel.png");
  view.resultSpinItemview->frame->color = kGold;
  // Only the object is switched off, so a prize with an amount needs it switched on again as well
  // as its text set.
  view.resultSpinItemview->amount->gameObject().SetActive(false);

  // The odds: what the next spin gives, tier by tier, on the ring as it stands.
  Pane(p, "OddsPane", {305, 74}, {300, 270});
  Label(p, "OddsTitle", Ui::kCenter, {305, 184}, {280, 40}, "Chances this spin", 26, Color{0.86f, 0.9f, 1, 1});
  // One entry per tier, in the order of the tier index, since entry t also fills oddsTxt[t]. Too
  // many entries do not compile, but too few leave a null name, which the std::string below cannot
  // take.
  const struct {
    const char* name;
    uint32_t rgb;
  } tiers[kLuckySpinTiers] = {{"Common", 0x94A3B8}, {"Rare", 0x3B82F6}, {"Super Rare", 0xA855F7},
                              {"Master", 0xF59E0B}, {"Legend", 0xEF4444}};
  for (int t = 0; t < kLuckySpinTiers; ++t) {
    // The rows step down by 42, from 138 for the first tier to -30 for the fifth, which keeps them
    // inside the pane's range of -61 to 209.
    const float y = 138 - 42.0f * static_cast<float>(t);
    Image& chip = Ui::CreateImage(p, std::string("Chip") + tiers[t].name, Ui::kCenter, {180, y}, {26, 26},
                                  Color::FromRgb(tiers[t].rgb));
    chip.cornerRadius = 13;
    chip.raycastTarget = false;
    Text& name = Label(p, std::string("Tier") + tiers[t].name, Ui::kCenter, {282, y}, {160, 40}, tiers[t].name, 25);
    name.alignment = TextAnchor::MiddleLeft;
    Text& pct = Label(p, std::string("Odds") + tiers[t].name, Ui::kCenter, {400, y}, {90, 40}, "0%", 26, kGold);
    pct.alignment = TextAnchor::MiddleRight;
    view.oddsTxt[static_cast<size_t>(t)] = &pct;
  }

  // The ways to spin.
  Image& spinFace = Ui::CreateImage(p, "SpinBtn", Ui::kCenter, {305, -110}, {300, 88}, kGreen);
  spinFace.cornerRadius = 44;
  Button& spin = spinFace.gameObject().AddComponent<Button>();
  spin.targetGraphic = &spinFace;
  RectTransform& adMarker = Ui::CreateRect(spinFace.transform(), "AdMarker", Ui::kCenter, {0, 0}, {300, 88});
  Icon(adMarker.transform(), "Video", {-84, 0}, 54, "sprites/screens/video.png");
  Label(adMarker.transform(), "Label", Ui::kCenter, {26, 0}, {190, 80}, "Spin", 42);
  RectTransform& freeMarker = Ui::CreateRect(spinFace.transform(), "FreeMarker", Ui::kCenter, {0, 0}, {300, 92});
  Label(freeMarker.transform(), "Label", Ui::kCenter, {0, 0}, {280, 80}, "Free spin!", 42);
  // The price is fixed text in the caption, so it has to agree with what the gold spin charges.
  Button& gold = PillButton(p, "SpinGoldBtn", {305, -196}, {300, 70}, kAmber, "sprites/items/coin.png", "Spin  3.000", 34);
  Button& refresh = PillButton(p, "RefreshBtn", {305, -266}, {300, 48}, kSlate, nullptr, "New prizes", 28);

  view.spin = &spin;
  view.spinGoldBtn = &gold;
  view.refreshBtn = &refresh;
  view.closeBtn = &close;
  FocusNavigator& nav = Navigator(popup);
  nav.cancelButton = &close;
  view.navigator = &nav;
  // Created under the popup's root after the panel, so it lies over the panel and is hidden
  // together with the popup.
  view.toast = &Toast::Create(r, 70);
  popup.gameObject().SetActive(false);
  return view;
}

}  // namespace lucky_spin_layout

// Construct has to run the callback before it returns, because made is dereferenced right after it
// and would still be null otherwise. The lambda captures by reference, which is fine only for such
// an immediate call.
LuckySpinPopupView& BuildLuckySpinPopup(Transform& root) {
  LuckySpinPopupView* made = nullptr;
  root.gameObject().engine().Construct([&] { made = &lucky_spin_layout::BuildTree(root); });
  return *made;
}

}  // namespace tb
