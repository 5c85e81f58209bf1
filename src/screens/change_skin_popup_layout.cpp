// The wardrobe's layout: a framed panel over a dimmed screen, kept inside the middle 960
// units so a 4:3 window shows it whole. Left, the stage with the fighter preview, the name of
// the item under the cursor, the totals and the action buttons; right, the four tabs over a
// scrolling grid of entries.

#include <string>

#include "platform/anim/skeleton_graphic.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "screens/change_skin_popup.h"
#include "screens/popup_widgets.h"
#include "screens/toast.h"
#include "screens/wardrobe_item_views.h"

namespace tb {
namespace wardrobe_layout {

using namespace PopupWidgets;

// The entry card, the grid cell and the highlight take their size from this one value, so they
// stay matched when it changes.
constexpr Vector2 kCell{100, 116};
// Below the banner strip, which stays over every screen along the top right.
constexpr Vector2 kPanelSize{940, 620};
// Centred at -40 with a height of 620, the panel reaches from -350 to 270; its width of 940 leaves
// 10 units on each side of the middle 960.
constexpr Vector2 kPanelAt{0, -40};
// Shared by the fighter and the hat preview: both skeletons need the same scale for the hat to fit
// the head.
constexpr float kPreviewUnits = 106;

// One entry: the card (its button), the picture, the lock, the tick and the bonus row.
template <class View>
void BuildEntry(GameObject& root, float pictureSize) {
  // View can be any component with the fields assigned below: btn, card, picture, the two stat
  // texts, statGroup, lockRect and pickedRect. The pointers lead to objects inside the entry's own
  // tree.
  RectTransform& rect = root.AddComponent<RectTransform>();
  rect.sizeDelta = kCell;
  Image& card = root.AddComponent<Image>();
  card.color = Color::FromRgb(0x1E293B);
  card.cornerRadius = 16;
  Button& btn = root.AddComponent<Button>();
  btn.targetGraphic = &card;
  View& view = root.AddComponent<View>();
  view.btn = &btn;
  view.card = &card;
  Transform& t = root.transform();
  // Created without a sprite; the picture depends on the item the entry is later set up with.
  view.picture = &Icon(t, "Picture", {0, 12}, pictureSize, nullptr);

  RectTransform& stats = Ui::CreateRect(t, "Stats", Ui::kBottom, {0, 4}, {96, 24});
  Icon(stats.transform(), "AtkIcon", {-36, 0}, 20, "sprites/screens/attack.png");
  view.atkTxt = &Label(stats.transform(), "Atk", Ui::kCenter, {-14, 0}, {30, 24}, "0", 19);
  view.atkTxt->alignment = TextAnchor::MiddleLeft;
  Icon(stats.transform(), "HpIcon", {16, 0}, 20, "sprites/screens/heart.png");
  view.hpTxt = &Label(stats.transform(), "Hp", Ui::kCenter, {38, 0}, {30, 24}, "0", 19);
  view.hpTxt->alignment = TextAnchor::MiddleLeft;
  // The row's parent object, so both icons and both numbers can be switched with one call.
  view.statGroup = &stats.gameObject();

  // The lock sits in the top right corner and the tick in the top left, so both can be on at once.
  // On a card of 100 by 116 the lock's edges are at 47 and 55, inside the half sizes 50 and 58.
  Image& lock = Icon(t, "Lock", {32, 40}, 30, "sprites/screens/lock.png");
  view.lockRect = &lock.gameObject();
  Image& tick = Icon(t, "Picked", {-32, 40}, 30, "sprites/screens/check.png");
  view.pickedRect = &tick.gameObject();
}

// The template is a function-local static, made on the first call and kept until the program ends.
// BuildTree stores its address in the view, so it must not become a temporary.
const Template& ColorEntryPf() {
  static const Template t("Wardrobe/ColorEntry", [](GameObject& root) {
    BuildEntry<ColorItemView>(root, 78);
    // A colour also shows its mark, so the choice does not rest on the colour alone.
    ColorItemView* view = root.GetComponent<ColorItemView>();
    Image& mark = Icon(root.transform(), "Mark", {34, -34}, 26, nullptr);
    // Lets a press on the mark go through to the card, which is the button's target.
    mark.raycastTarget = false;
    view->mark = &mark;
  });
  return t;
}
// Hats, sets and weapons need nothing beyond the common entry; they differ in the view type and
// the picture size.
const Template& HatEntryPf() {
  static const Template t("Wardrobe/HatEntry", [](GameObject& root) { BuildEntry<HatItemView>(root, 74); });
  return t;
}
const Template& SkinEntryPf() {
  static const Template t("Wardrobe/SkinEntry", [](GameObject& root) { BuildEntry<SkinItemView>(root, 80); });
  return t;
}
const Template& WeaponEntryPf() {
  static const Template t("Wardrobe/WeaponEntry", [](GameObject& root) { BuildEntry<WeaponItemView>(root, 76); });
  return t;
}

// A scrolling grid of entries under `parent`; returns the scroll list, its content in `content`.
ScrollRect& EntryGrid(Transform& parent, const std::string& name, Vector2 position, Vector2 size,
                      RectTransform*& content) {
  // The clear image is the window of the list: it carries the mask that clips the entries and the
  // scrolling itself.
  Image& view = Ui::CreateImage(parent, name, Ui::kCenter, position, size, Color::Clear());
  view.gameObject().AddComponent<RectMask>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  // The height of 10 is a starting value, as fitHeight below sizes the grid to its rows. It hangs
  // from the top, so added rows extend it downwards.
  RectTransform& grid = Ui::CreateRect(view.transform(), "Entries", Ui::kTop, {0, 0}, {size.x, 10});
  auto& g = grid.gameObject().AddComponent<GridLayoutGroup>();
  g.cellSize = kCell;
  g.spacing = {10, 10};
  g.padding = {5, 5, 8, 8};
  g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Five cells of 100 and four gaps of 10 take 540 units, which leaves 20 of the list's 560 for
  // the padding. A sixth column would not fit.
  g.constraintCount = 5;
  g.childAlignment = TextAnchor::UpperCenter;
  g.fitHeight = true;
  scroll.content = &grid;
  content = &grid;
  return scroll;
}

// Declared ahead because BuildChangeSkinPopup calls it before its definition.
ChangeSkinPopupView& BuildTree(Transform& root);

}  // namespace wardrobe_layout

ChangeSkinPopupView& BuildChangeSkinPopup(Transform& root) {
  // Filled inside the builder and dereferenced right after Construct, so Construct has to run the
  // builder before it returns.
  ChangeSkinPopupView* made = nullptr;
  // Everything awakes once the whole tree and its fields are in place.
  root.gameObject().engine().Construct([&] { made = &wardrobe_layout::BuildTree(root); });
  return *made;
}

namespace wardrobe_layout {

// Builds the tree from back to front, since a later sibling is drawn over an earlier one. Moving a
// creation call therefore also changes what covers what.
ChangeSkinPopupView& BuildTree(Transform& root) {
  RectTransform& popup = Ui::CreateRect(root, "ChangeSkinPopup", Ui::kCenter, {0, 0}, {0, 0});
  popup.Stretch();
  Transform& r = popup.transform();
  Blocker(r, "Dim", 0.72f);
  Image& panel = Panel(r, "Panel", kPanelAt, kPanelSize);
  Transform& p = panel.transform();

  // Header.
  Text& title = Label(p, "Title", Ui::kCenter, {-300, 268}, {320, 64}, "Wardrobe", 46, kGold);
  title.alignment = TextAnchor::MiddleLeft;
  CoinCounter(p, {255, 270});
  Button& close = CloseButton(p, {418, 270});

  // The stage.
  Pane(p, "Stage", {-285, -40}, {330, 516});
  // Made before the fighter, so it lies beneath it. The preview's 12 and the fighter's offset of
  // -96 give -84, the height of this spot, so the two must move together.
  Image& spot = Ui::CreateImage(p, "Spot", Ui::kCenter, {-285, -84}, {190, 32}, Color{1, 1, 1, 0.1f});
  spot.cornerRadius = 17;
  spot.raycastTarget = false;
  Text& itemName = Label(p, "ItemName", Ui::kCenter, {-285, 194}, {310, 52}, "", 34, kGold);
  RectTransform& stage = Ui::CreateRect(p, "Preview", Ui::kCenter, {-285, 12}, {300, 300});
  SkeletonGraphic& fighter = stage.gameObject().AddComponent<SkeletonGraphic>();
  fighter.skeletonPath = "skeletons/fighter.json";
  fighter.initialSkin = "Red";
  fighter.initialAnimation = "idle";
  fighter.unitsToCanvas = kPreviewUnits;
  fighter.offset = {0, -96};
  // Keeps the preview moving when the game's time scale is 0, as it may be when the wardrobe is
  // opened over a match.
  fighter.SetUnscaledTime(true);
  // A skeleton of its own, made after the fighter so that it is drawn on top.
  RectTransform& hatRect = Ui::CreateRect(p, "HatPreview", Ui::kCenter, {-285, 30}, {10, 10});
  SkeletonGraphic& hat = hatRect.gameObject().AddComponent<SkeletonGraphic>();
  hat.skeletonPath = "skeletons/hat.json";
  hat.unitsToCanvas = kPreviewUnits;
  hat.SetUnscaledTime(true);

  // Totals.
  Image& totals = Ui::CreateImage(p, "Totals", Ui::kCenter, {-285, -130}, {290, 58}, Color{0, 0, 0, 0.35f});
  totals.cornerRadius = 29;
  totals.raycastTarget = false;
  Icon(totals.transform(), "HpIcon", {-115, 0}, 38, "sprites/screens/heart.png");
  Text& hp = Label(totals.transform(), "Hp", Ui::kCenter, {-55, 0}, {84, 50}, "0", 34);
  hp.alignment = TextAnchor::MiddleLeft;
  Icon(totals.transform(), "AtkIcon", {30, 0}, 38, "sprites/screens/attack.png");
  Text& atk = Label(totals.transform(), "Atk", Ui::kCenter, {90, 0}, {84, 50}, "0", 34);
  atk.alignment = TextAnchor::MiddleLeft;
  Label(p, "TotalsHint", Ui::kCenter, {-285, -170}, {300, 28}, "Health and attack with it", 20,
        Color{0.78f, 0.83f, 0.93f, 1});

  // Actions: at most two at a time, one above the other.
  const Vector2 top{-285, -214}, bottom{-285, -268};
  const Vector2 size{280, 50};
  Button& selectBtn = PillButton(p, "SelectBtn", top, size, kGreen, nullptr, "Select", 32);
  Button& selectedBtn = PillButton(p, "SelectedBtn", top, size, kSlate, "sprites/screens/check.png", "Selected", 30);
  Button& priceBtn = PillButton(p, "PriceBtn", top, size, kAmber, "sprites/items/coin.png", "0", 32);
  // The advertisement and trial buttons exist twice, once per slot, so either can stand alone at
  // the top or below another button. Buttons in the same slot cover each other, so one per slot
  // may be active.
  Button& adsBtn = PillButton(p, "AdsBtn", bottom, size, kBlue, "sprites/screens/video.png", "Ads (0/0)", 28);
  Button& adsBtn2 = PillButton(p, "AdsBtn2", top, size, kBlue, "sprites/screens/video.png", "Ads (0/0)", 28);
  Button& trialBtn = PillButton(p, "TrialBtn", bottom, size, kPurple, "sprites/screens/video.png", "Try for 1 match", 26);
  Button& trialBtn2 = PillButton(p, "TrialBtn2", top, size, kPurple, "sprites/screens/video.png", "Try for 1 match", 26);
  // Seven buttons share two places, so they start hidden and the view turns on what fits the
  // current item.
  for (Button* b : {&selectBtn, &selectedBtn, &priceBtn, &adsBtn, &adsBtn2, &trialBtn, &trialBtn2})
    b->gameObject().SetActive(false);

  // Tabs and lists.
  Pane(p, "Shelf", {175, -40}, {570, 516});
  // Added before the tabs because the table below takes the addresses of its container fields. Its
  // remaining fields are filled further down, before Construct lets it awake.
  ChangeSkinPopupView& view = popup.gameObject().AddComponent<ChangeSkinPopupView>();
  const struct {
    TabType type;
    const char* label;
    RectTransform** container;
  } tabs[] = {{TabType::Color, "Colors", &view.colorContainer},
              {TabType::Hat, "Hats", &view.hatContainer},
              {TabType::Set, "Sets", &view.skinContainer},
              {TabType::Sword, "Weapons", &view.swordContainer}};
  FocusNavigator& nav = Navigator(popup);
  // Tabs are 130 wide and step by 138, so their centres are -23, 115, 253 and 391. The last ends
  // at 456, inside the shelf's right edge at 460; a fifth tab would need narrower ones.
  float x = -23;
  for (const auto& t : tabs) {
    Image& face = Ui::CreateImage(p, std::string("Tab") + t.label, Ui::kCenter, {x, 186}, {130, 52},
                                  Color::FromRgb(0x334155));
    face.cornerRadius = 18;
    Button& b = face.gameObject().AddComponent<Button>();
    b.targetGraphic = &face;
    Label(face.transform(), "Label", Ui::kCenter, {0, 0}, {126, 50}, t.label, 26);
    // EntryGrid writes the new grid straight into the view's container field through the table's
    // pointer.
    ScrollRect& list = EntryGrid(p, std::string("List") + t.label, {175, -66}, {560, 444}, *t.container);
    // The four lists occupy the same rectangle, so they start hidden and one at a time is meant to
    // be shown.
    list.gameObject().SetActive(false);
    nav.scrollLists.push_back(&list);
    view.tabBtns.push_back({t.type, &b, &list.gameObject()});
    x += 138;
  }
  view.colorItemViewPf = &ColorEntryPf();
  view.hatItemViewPf = &HatEntryPf();
  view.skinItemViewPf = &SkinEntryPf();
  view.swordItemViewPf = &WeaponEntryPf();

  // The highlight over the entry under the cursor (moved onto it).
  Image& select = Ui::CreateImage(r, "SelectRect", Ui::kCenter, {0, 0}, {kCell.x, kCell.y}, Color{1, 1, 1, 0.16f});
  select.cornerRadius = 19;
  // The highlight covers the entry it marks, so it must let presses through to the card.
  select.raycastTarget = false;
  select.gameObject().SetActive(false);
  view.selectRect = &select.rectTransform();

  view.closeBtns = {&close};
  view.selectBtn = &selectBtn;
  view.selectedBtn = &selectedBtn;
  view.priceBtn = &priceBtn;
  view.adsBtn = &adsBtn;
  view.adsBtn2 = &adsBtn2;
  view.trialBtn = &trialBtn;
  view.trialBtn2 = &trialBtn2;
  view.charAnim = &fighter;
  view.hatAnim = &hat;
  view.totalHpTxt = &hp;
  view.totalAtkTxt = &atk;
  view.itemNameTxt = &itemName;
  view.navigator = &nav;
  nav.cancelButton = &close;
  // Created last, so messages appear above the panel and the highlight.
  view.toast = &Toast::Create(r, 70);
  // The popup is built closed; WardrobeAdLink::Open is one place that activates it.
  popup.gameObject().SetActive(false);
  return view;
}

}  // namespace wardrobe_layout
}  // namespace tb
