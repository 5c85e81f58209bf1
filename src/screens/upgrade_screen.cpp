// The upgrade screen's layout: the fighter on a spotlight with the three worn items under
// it, the table of the level's values now and next, and the buy button with its price.

#include "screens/menu_screens.h"

#include <string>

#include "platform/anim/skeleton_graphic.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "screens/screen_kit.h"
#include "screens/upgrade_canvas.h"

namespace tb {

namespace kit = ScreenKit;

namespace {

// Given to both the fighter and its hat, so that the two pictures are built to the same measure.
constexpr float kUpgradePreviewUnits = 105;

// Each card gets all three pictures, a set, a hat and a weapon, because EquipmentItemView::Setup
// decides later which one shows. The callers below drop the returned view:
// UpgradeCanvas::ShowEquipment finds it again through the container's children.
EquipmentItemView& EquipmentCard(Transform& parent, std::string name, Vector2 position) {
  Image& card = Ui::CreateImage(parent, std::move(name), Ui::kCenter, position, {120, 150}, Color{1, 1, 1, 0.1f});
  card.cornerRadius = 18;
  card.raycastTarget = false;
  EquipmentItemView& view = card.gameObject().AddComponent<EquipmentItemView>();
  Transform& c = card.transform();
  view.charAnimGraphic = &kit::FighterPicture(c, "Set", {0, -8}, 34);
  view.hatAnimGraphic = &kit::HatPicture(c, "HatAnim", 34);
  // Setup shows the child whose index equals the hat's id, so the order of the children under this
  // rect matters.
  RectTransform& hats = Ui::CreateRect(c, "Hats", Ui::kCenter, {0, 28}, {76, 76});
  kit::HatChildren(hats, 70);
  view.hatListRect = &hats;
  // The sprite given here is only a start; Setup replaces it with the worn weapon's.
  view.weaponIcon = &kit::Icon(c, "Weapon", {0, 28}, 78, "sprites/weapons/default.png");
  kit::Icon(c, "AtkSign", {-40, -38}, 24, "sprites/menu/attack.png");
  view.atkTxt = &kit::Label(c, "Atk", Ui::kCenter, {-6, -38}, {44, 30}, "0", 22);
  kit::Icon(c, "HpSign", {20, -38}, 24, "sprites/menu/health.png");
  view.hpTxt = &kit::Label(c, "Hp", Ui::kCenter, {46, -38}, {40, 30}, "0", 22);
  // Left alignment keeps the number next to its sign however many digits it has: the attack sign
  // ends at x -28, just where its text box begins.
  view.atkTxt->alignment = TextAnchor::MiddleLeft;
  view.hpTxt->alignment = TextAnchor::MiddleLeft;
  return view;
}

}  // namespace

// Builds the widgets, hands their pointers to the UpgradeCanvas component and returns it with the
// screen still hidden. The texts hold placeholders until UpgradeCanvas::Show writes the real
// values, so a widget added here also needs its pointer set here to be filled.
UpgradeCanvas& BuildUpgradeCanvas(Transform& root) {
  RectTransform& screen = Ui::CreateRect(root, "UpgradeCanvas", Ui::kCenter, {0, 0}, {0, 0});
  // Stretch makes the rect fill `root`, which is why it is created with no size of its own.
  screen.Stretch();
  kit::Blocker(screen.transform(), "Dim", 0.72f);
  Image& panel = kit::Panel(screen.transform(), "Panel", {0, -10}, {940, 610});
  Transform& p = panel.transform();
  kit::Label(p, "Title", Ui::kCenter, {0, 252}, {600, 70}, "Upgrade", 52, kit::kGold);

  UpgradeCanvas& up = screen.gameObject().AddComponent<UpgradeCanvas>();

  // ---- the fighter and its items, left -----------------------------------------------------
  Image& spot = Ui::CreateImage(p, "Spotlight", Ui::kCenter, {-270, -64}, {260, 56}, Color{1, 1, 1, 0.12f});
  spot.cornerRadius = 28;
  spot.raycastTarget = false;
  // An empty marker at the fighter's own position. Show copies its local position to the fighter,
  // so both must be children of the same parent; to move the preview, move the marker.
  up.charAnimRect = &Ui::CreateRect(p, "CharAnimRect", Ui::kCenter, {-270, -70}, {10, 10});
  up.charAnimGraphic = &kit::FighterPicture(p, "Fighter", {-270, -70}, kUpgradePreviewUnits);
  up.charAnimGraphic->flipX = true;
  // The hat must share the fighter's parent, because FollowHatTip works in local positions. It is
  // flipped like the fighter so that both face the same way.
  up.hatAnimGraphic = &kit::HatPicture(p, "Hat", kUpgradePreviewUnits);
  up.hatAnimGraphic->flipX = true;
  RectTransform& items = Ui::CreateRect(p, "Equipment", Ui::kCenter, {-270, -190}, {400, 150});
  // The items worn side by side, centred: one not worn takes no room.
  HorizontalLayoutGroup& row = items.gameObject().AddComponent<HorizontalLayoutGroup>();
  // Three cards 120 wide with gaps of 10 take 380 of the 400 units; two take 250 and stay centred.
  row.spacing = 10;
  row.childAlignment = TextAnchor::MiddleCenter;
  // The order of these three calls is fixed: ShowEquipment addresses the children by index, 0 for
  // the set, 1 for the hat and 2 for the weapon.
  EquipmentCard(items.transform(), "SetCard", {-130, 0});
  EquipmentCard(items.transform(), "HatCard", {0, 0});
  EquipmentCard(items.transform(), "WeaponCard", {130, 0});
  up.equipmentContainer = &items;
  // Lies in the same place as the row of cards. The two don't collide, because the hint shows only
  // while all three cards are hidden.
  Text& hint = kit::Label(p, "NoEquipment", Ui::kCenter, {-270, -190}, {400, 100},
                          "Sets, hats and weapons from the wardrobe add to your stats", 24, kit::kSoft);
  hint.wrap = true;
  up.noEquipmentHint = &hint.gameObject();

  // ---- the table, right --------------------------------------------------------------------
  RectTransform& table = Ui::CreateRect(p, "Table", Ui::kCenter, {190, 40}, {520, 330});
  Transform& t = table.transform();
  // Column centres measured from the middle of the table, which reaches from -260 to 260. The
  // health values, 120 wide around 180, end at 240.
  const float labelX = -150, atkX = 40, hpX = 180;
  kit::Icon(t, "AtkSign", {atkX - 44, 140}, 40, "sprites/menu/attack.png");
  kit::Label(t, "AtkHead", Ui::kCenter, {atkX + 16, 140}, {120, 40}, "Attack", 26, kit::kSoft);
  kit::Icon(t, "HpSign", {hpX - 44, 140}, 40, "sprites/menu/health.png");
  kit::Label(t, "HpHead", Ui::kCenter, {hpX + 16, 140}, {120, 40}, "Health", 26, kit::kSoft);
  struct Row {
    const char* name;
    float y;
    Color color;
  };
  auto rowBand = [&](const char* name, float y, float alpha) {
    Image& band = Ui::CreateImage(t, name, Ui::kCenter, {0, y}, {520, 54}, Color{1, 1, 1, alpha});
    band.cornerRadius = 16;
    band.raycastTarget = false;
  };
  // Each band shares its y with the texts of its row, so the two must be moved together. The first
  // three are 58 apart and 54 high, which leaves gaps of 4; the total stands further down.
  rowBand("NowBand", 84, 0.06f);
  rowBand("NextBand", 26, 0.12f);
  rowBand("GearBand", -32, 0.06f);
  rowBand("TotalBand", -100, 0.16f);
  const Color green = Color::FromRgb(0x4ADE80);
  // Makes one number cell, centred on its column. Its "0" stays only until ShowBaseInfo writes the
  // value.
  auto value = [&](const char* name, float x, float y, Color color, float size = 34) -> Text& {
    return kit::Label(t, name, Ui::kCenter, {x, y}, {120, 50}, "0", size, color);
  };
  kit::Label(t, "NowLabel", Ui::kCenter, {labelX - 40, 84}, {120, 50}, "Level", 28, kit::kSoft).alignment =
      TextAnchor::MiddleLeft;
  up.curLevelTxt = &kit::Label(t, "CurLevel", Ui::kCenter, {labelX + 50, 84}, {90, 50}, "1", 34);
  // Left-aligned, so the number stays close to the word "Level" and grows to the right.
  up.curLevelTxt->alignment = TextAnchor::MiddleLeft;
  up.curBaseAtkTxt = &value("CurBaseAtk", atkX, 84, Color::White());
  up.curBaseHpTxt = &value("CurBaseHp", hpX, 84, Color::White());
  kit::Label(t, "NextLabel", Ui::kCenter, {labelX - 40, 26}, {120, 50}, "Level", 28, green).alignment =
      TextAnchor::MiddleLeft;
  up.nextLevelTxt = &kit::Label(t, "NextLevel", Ui::kCenter, {labelX + 50, 26}, {90, 50}, "2", 34, green);
  up.nextLevelTxt->alignment = TextAnchor::MiddleLeft;
  up.nextBaseAtkTxt = &value("NextBaseAtk", atkX, 26, green);
  up.nextBaseHpTxt = &value("NextBaseHp", hpX, 26, green);
  kit::Label(t, "GearLabel", Ui::kCenter, {labelX, -32}, {220, 50}, "Equipment", 28, kit::kSoft);
  // The plus is a label of its own because WriteNumber replaces the whole text of the value beside
  // it.
  kit::Label(t, "GearAtkPlus", Ui::kCenter, {atkX - 36, -32}, {30, 50}, "+", 30, kit::kSoft);
  up.atkEquipmentTxt = &value("AtkEquipment", atkX, -32, kit::kSoft, 30);
  kit::Label(t, "GearHpPlus", Ui::kCenter, {hpX - 36, -32}, {30, 50}, "+", 30, kit::kSoft);
  up.hpEquipmentTxt = &value("HpEquipment", hpX, -32, kit::kSoft, 30);
  kit::Label(t, "TotalLabel", Ui::kCenter, {labelX, -100}, {220, 60}, "Total", 34, kit::kGold);
  up.curAtkTxt = &value("CurAtk", atkX, -100, kit::kGold, 40);
  up.curHpTxt = &value("CurHp", hpX, -100, kit::kGold, 40);

  // ---- the purchase ------------------------------------------------------------------------
  Button& buy = kit::ActionButton(p, "UpgradeBtn", Ui::kCenter, {190, -212}, {400, 104}, kit::kGreen);
  // The layout group places the label, the coin and the price, so their own positions are left at
  // zero.
  RectTransform& priceRow = Ui::CreateRect(buy.transform(), "PriceRow", Ui::kCenter, {0, 0}, {380, 80});
  HorizontalLayoutGroup& layout = priceRow.gameObject().AddComponent<HorizontalLayoutGroup>();
  layout.childAlignment = TextAnchor::MiddleCenter;
  // A starting value; ShowPrice sets the spacing again from the length of the price.
  layout.spacing = UpgradeCanvas::kWideSpacing;
  Text& buyLabel = kit::Label(priceRow.transform(), "Label", Ui::kCenter, {0, 0}, {170, 70}, "Upgrade", 40);
  // The label is aligned right and the price left, so both sit close to the coin between them.
  buyLabel.alignment = TextAnchor::MiddleRight;
  kit::Icon(priceRow.transform(), "Coin", {0, 0}, 46, "sprites/items/coin.png");
  // The placeholder "110" happens to equal Price(1); ShowPrice overwrites it.
  up.upgradePriceTxt = &kit::Label(priceRow.transform(), "Price", Ui::kCenter, {0, 0}, {150, 70}, "110", 40, kit::kGold);
  up.upgradePriceTxt->alignment = TextAnchor::MiddleLeft;
  up.horizontalLayout = &layout;
  up.upgradeBtn = &buy;
  Text& poor = kit::Label(p, "ShortOfCoins", Ui::kCenter, {190, -280}, {400, 36}, "Not enough coins yet: win matches!",
                          24, Color::FromRgb(0xFCA5A5));
  up.shortOfCoins = &poor.gameObject();

  // Sits in the panel's top right corner: 424 plus half its width of 76 is 462, 8 short of the
  // panel's edge at 470.
  Button& close = kit::ActionButton(p, "CloseBtn", Ui::kCenter, {424, 258}, {76, 76}, Color::FromRgb(0xEF4444));
  kit::Icon(close.transform(), "Cross", {0, 0}, 44, "sprites/menu/close.png");
  up.closeBtn = &close;

  FocusNavigator& nav = screen.gameObject().AddComponent<FocusNavigator>();
  // Cancel is tied to the close button, so leaving by key or pad goes through CloseClicked as a
  // press does.
  nav.cancelButton = &close;
  nav.firstSelected = &buy;
  // Hidden until wanted: activating the object is enough to open the screen, since OnEnable then
  // draws it from the profile.
  screen.gameObject().SetActive(false);
  return up;
}

}  // namespace tb
