/*
 * Builds in code the screens that lie over a match, from the respawn panel to the end screen, the
 * victory chest and the popups. A builder lays out the rects, adds the component that runs the
 * screen and hands it pointers to its parts, so place, look and links are decided here and
 * behaviour in those components. The order of building matters twice: a later sibling draws over
 * an earlier one, and the chest needs the end screen to exist. BuildMatchScreens then links the
 * screens to each other and gives the HUD its pointers to them.
 */
#include "screens/match_screens.h"

#include <algorithm>
#include <string>

#include "hud/game_ui.h"
#include "sound/audio_manager.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacing.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "progression/hat_data.h"
#include "screens/change_skin_popup.h"
#include "screens/chest_canvas.h"
#include "screens/lucky_spin_popup.h"
#include "screens/coin_view.h"
#include "screens/end_game_screen.h"
#include "screens/match_history_recorder.h"
#include "screens/menu_screens.h"
#include "screens/popup_widgets.h"
#include "screens/respawn_ui.h"
#include "screens/screen_kit.h"
#include "screens/reward_popup_view.h"
#include "screens/screen_effects.h"
#include "screens/toast.h"
#include "screens/upgrade_canvas.h"

namespace tb {
namespace {

// A canvas with a higher number draws over a lower one: the chest at 40 covers the end screen at
// 30, whose canvas also holds the upgrade screen and the reward popup.
constexpr int kScreensSorting = 30;
constexpr int kChestSorting = 40;
// Under the reward popup, which announces the spin's prizes.
constexpr int kMetaPopupsSorting = 25;

using ScreenKit::ActionButton;
using ScreenKit::Blocker;
using ScreenKit::HatChildren;
using ScreenKit::Icon;
using ScreenKit::Label;
using ScreenKit::Panel;
using ScreenKit::kBlue;
using ScreenKit::kGold;
using ScreenKit::kGreen;
using ScreenKit::kSlate;

// Keys and the pad for a screen over the match: a focus over its buttons, the fighter's keys
// held while it is up, a click per move.
FocusNavigator& ScreenNavigator(RectTransform& screen) {
  // The caller still has to name the button focused first and, where there is one, the button that
  // stands for cancel; the respawn panel and the end screen name none.
  FocusNavigator& nav = PopupWidgets::Navigator(screen);
  nav.onlyOnTop = false;  // the screens here know what lies over them (overlays, the ads)
  return nav;
}

// units sets the scale, while the height of the box sets how far the figure is moved down: 0.42 of
// it, about 101 for the 240 high box of the reward popup and 160 for the 380 high one of the
// chest. Changing a box's height therefore also shifts the fighter in it.
SkeletonGraphic& FighterPicture(Transform& parent, std::string name, Vector2 position, Vector2 size, float units) {
  RectTransform& rect = Ui::CreateRect(parent, std::move(name), Ui::kCenter, position, size);
  SkeletonGraphic& g = rect.gameObject().AddComponent<SkeletonGraphic>();
  g.skeletonPath = "skeletons/fighter.json";
  g.initialSkin = "Red";
  g.initialAnimation = "idle";
  g.unitsToCanvas = units;
  g.offset = {0, -size.y * 0.42f};
  return g;
}

// ---- the respawn panel ------------------------------------------------------------------------

RespawnUI& BuildRespawn(Transform& root) {
  RectTransform& panel = Ui::CreateRect(root, "RespawnPanel", Ui::kCenter, {0, 0}, {0, 0});
  // Made with no size at the centre, then stretched over its parent, as the other full-screen
  // rects here are.
  panel.Stretch();
  Image& band = Ui::CreateImage(panel.transform(), "Band", Ui::kCenter, {0, 150}, {0, 220}, Color::White(),
                                Sprites::Load("sprites/hud/band.png"));
  // The anchors run from the left edge to the right, so sizeDelta.x is added to the parent's width
  // and 0 makes the band reach both edges on a screen of any width. Both y anchors are 0.5, which
  // leaves sizeDelta.y as the plain height, 220.
  band.rectTransform().anchorMin = {0, 0.5f};
  band.rectTransform().anchorMax = {1, 0.5f};
  band.rectTransform().sizeDelta = {0, 220};
  // The fight goes on behind the band, so it lets touches through.
  band.raycastTarget = false;
  Label(panel.transform(), "Title", Ui::kCenter, {0, 168}, {900, 90}, "Knocked out!", 72, kGold);
  Label(panel.transform(), "Hint", Ui::kCenter, {0, 106}, {900, 50}, "The fight goes on without you", 30,
        Color{0.9f, 0.93f, 1, 1});

  Button& respawn = ActionButton(panel.transform(), "RespawnBtn", Ui::kCenter, {-175, -240}, {320, 108}, kGreen);
  Icon(respawn.transform(), "Video", {-104, 0}, 58, "sprites/screens/video.png");
  Label(respawn.transform(), "Label", Ui::kCenter, {34, 0}, {210, 80}, "Respawn", 42);
  Image& badge = Ui::CreateImage(respawn.transform(), "CountDown", Ui::kCenter, {150, 44}, {64, 64},
                                 Color::FromRgb(0xEF4444));
  // Half of the side of 64, which turns the square into a disc.
  badge.cornerRadius = 32;
  badge.raycastTarget = false;
  Text& count = Label(badge.transform(), "Seconds", Ui::kCenter, {0, 0}, {64, 60}, "", 34);
  count.changing = true;

  Button& giveUp = ActionButton(panel.transform(), "GiveUpBtn", Ui::kCenter, {175, -240}, {280, 108}, kSlate);
  Label(giveUp.transform(), "Label", Ui::kCenter, {0, 0}, {260, 80}, "Give up", 42);

  RespawnUI& ui = panel.gameObject().AddComponent<RespawnUI>();
  FocusNavigator& nav = ScreenNavigator(panel);
  nav.firstSelected = &respawn;
  // The fight goes on behind it, so Esc stays the pause key; the fallen fighter has no keys
  // to lose meanwhile.
  nav.holdKeys = false;
  ui.navigator = &nav;
  ui.repspawnBtn = &respawn;
  ui.giveUpBtn = &giveUp;
  ui.countDownTxt = &count;
  // The buttons are switched off separately from the panel: activating the panel alone brings up
  // the band and its texts, and the buttons need activating as well.
  respawn.gameObject().SetActive(false);
  giveUp.gameObject().SetActive(false);
  panel.gameObject().SetActive(false);
  return ui;
}

}  // namespace

// ---- the reward popup -------------------------------------------------------------------------

RewardPopupView& BuildRewardPopup(Transform& root) {
  // Unlike its neighbours this builder is outside the anonymous namespace, so code elsewhere can
  // link to it; a change of signature may reach beyond these screens.
  RectTransform& popup = Ui::CreateRect(root, "RewardPopup", Ui::kCenter, {0, 0}, {0, 0});
  popup.Stretch();
  // Made before the panel, so it darkens what lies behind the popup and not the panel itself.
  Blocker(popup.transform(), "Dim", 0.7f);
  Image& panel = Panel(popup.transform(), "Panel", {0, 0}, {600, 480});
  Transform& p = panel.transform();
  Label(p, "Title", Ui::kCenter, {0, 180}, {560, 70}, "You got a reward!", 46, kGold);
  // Made before the prize slots, so it turns behind the prize.
  Image& glow = Icon(p, "Glow", {0, 30}, 300, "sprites/screens/glow.png");
  glow.gameObject().AddComponent<Spinner>();

  RewardPopupView& view = popup.gameObject().AddComponent<RewardPopupView>();
  // The four slots sit on one spot and would cover each other if shown together; itemRewards below
  // tells which belongs to which kind.
  Image& coin = Icon(p, "CoinSlot", {0, 30}, 170, "sprites/items/coin.png");
  SkeletonGraphic& set = FighterPicture(p, "SetSlot", {0, 30}, {220, 240}, 85);
  RectTransform& hats = Ui::CreateRect(p, "HatSlot", Ui::kCenter, {0, 30}, {200, 200});
  HatChildren(hats, 190);
  RectTransform& weaponRect = Ui::CreateRect(p, "WeaponSlot", Ui::kCenter, {0, 30}, {200, 200});
  Image& weapon = Icon(weaponRect.transform(), "Icon", {0, 0}, 190, "sprites/weapons/default.png");
  // A row holds the kind, its slot, the skeleton for a set and the image for a weapon. Coins have
  // a fixed picture and need neither, and hats are left to what HatChildren put into their slot. A
  // new kind of prize needs a row here as well as a slot.
  view.itemRewards = {
      {ItemRewardType::Coin, &coin.rectTransform(), nullptr, nullptr},
      {ItemRewardType::Skin, &set.rectTransform(), &set, nullptr},
      {ItemRewardType::Hat, &hats, nullptr, nullptr},
      {ItemRewardType::Weapon, &weaponRect, nullptr, &weapon},
  };
  view.skeletonGraphic = &set;
  view.amount = &Label(p, "Amount", Ui::kCenter, {0, -120}, {560, 70}, "", 50);
  Button& close = ActionButton(p, "CloseBtn", Ui::kCenter, {0, -200}, {260, 84}, kGreen);
  Label(close.transform(), "Label", Ui::kCenter, {0, 0}, {240, 70}, "Collect", 38);
  view.closeBtn = &close;
  FocusNavigator& nav = ScreenNavigator(popup);
  // One button is both the first focus and the cancel target, so confirming and backing out both
  // collect.
  nav.firstSelected = &close;
  nav.cancelButton = &close;
  popup.gameObject().SetActive(false);
  return view;
}

namespace {

// ---- the end of the match ---------------------------------------------------------------------

void BuildCoinCounter(Transform& parent) {
  // Under the banner strip, which takes the top right corner.
  Image& pill = Ui::CreateImage(parent, "Coins", Ui::kTopRight, {-24, -98}, {260, 76}, Color::White(),
                                Sprites::Load("sprites/hud/pill.png"));
  // The counter is for reading only, so touches pass through it.
  pill.raycastTarget = false;
  Icon(pill.transform(), "Coin", {-88, 0}, 58, "sprites/items/coin.png");
  Text& amount = Label(pill.transform(), "Amount", Ui::kCenter, {28, 0}, {170, 64}, "0", 40);
  CoinView& view = pill.gameObject().AddComponent<CoinView>();
  amount.changing = true;  // rolls to a new balance
  view.amountTxt = &amount;
}

// The three buttons are stored straight into the end screen, while the popup object goes back as
// the return value, for the caller to store and to list among the overlays.
GameObject& BuildRatePopup(Transform& root, EndGameScreen& end) {
  RectTransform& popup = Ui::CreateRect(root, "RatePopup", Ui::kCenter, {0, 0}, {0, 0});
  popup.Stretch();
  Blocker(popup.transform(), "Dim", 0.6f);
  Image& panel = Panel(popup.transform(), "Panel", {0, 0}, {680, 440});
  Transform& p = panel.transform();
  Label(p, "Title", Ui::kCenter, {0, 150}, {640, 70}, "Enjoying Tilebrawl?", 52, kGold);
  Label(p, "Hint", Ui::kCenter, {0, 86}, {640, 50}, "How many stars would you give it?", 30, Color{0.9f, 0.93f, 1, 1});
  auto stars = [&](const char* name, Vector2 at, float width, int n, Color color) -> Button& {
    Button& b = ActionButton(p, name, Ui::kCenter, at, {width, 110}, color);
    // Centres the row on the button: 4 stars sit at -75, -25, 25 and 75, and 5 run from -100 to
    // 100. The 2.0f matters: whole-number division would make 3 / 2 into 1 and push the four stars
    // 25 to the right.
    const float step = 50;
    for (int i = 0; i < n; ++i)
      Icon(b.transform(), "Star" + std::to_string(i), {(static_cast<float>(i) - (n - 1) / 2.0f) * step, 0}, 52,
           "sprites/screens/star.png");
    return b;
  };
  // Both widths leave 68 beside the stars: four span 3 * 50 + 52 = 202 of 270, five span 252 of
  // 320.
  end.rate4Btn = &stars("Rate4Btn", {-160, -40}, 270, 4, kSlate);
  end.rate5Btn = &stars("Rate5Btn", {160, -40}, 320, 5, Color::FromRgb(0xD97706));
  Button& later = ActionButton(p, "RateLaterBtn", Ui::kCenter, {0, -152}, {230, 64}, kSlate);
  Label(later.transform(), "Label", Ui::kCenter, {0, 0}, {220, 60}, "Not now", 32);
  end.rateLaterBtn = &later;
  // "Not now" first: a key pressed for "Next" as the question comes answers nothing.
  FocusNavigator& nav = ScreenNavigator(popup);
  nav.firstSelected = &later;
  nav.cancelButton = &later;
  return popup.gameObject();
}

EndGameScreen& BuildEndGame(Transform& root, GameUI& hud) {
  // Added to the canvas object, not to the panel made below, so that hiding the panel does not
  // switch this component off with it.
  EndGameScreen& end = root.gameObject().AddComponent<EndGameScreen>();
  end.gameUI = &hud;

  RectTransform& panel = Ui::CreateRect(root, "EndGamePanel", Ui::kCenter, {0, 0}, {0, 0});
  panel.Stretch();
  // Has to be set before the other builders go on: BuildMatchScreens looks for Content under this
  // panel, and BuildChest hands it to the chest.
  end.endGamePanel = &panel.gameObject();
  Blocker(panel.transform(), "Dim", 0.72f);
  BuildCoinCounter(panel.transform());

  // BuildMatchScreens finds this rect by its name to hang the upgrade button on it. Under another
  // name the lookup fails and the end screen comes up without that button.
  RectTransform& content = Ui::CreateRect(panel.transform(), "Content", Ui::kCenter, {0, 0}, {960, 720});
  Transform& c = content.transform();
  end.winnerNameTxt = &Label(c, "Winner", Ui::kCenter, {0, 228}, {940, 116}, "", 84);
  end.winnerNameTxt->outlineWidth = 7;
  end.winnerNameTxt->outlineColor = Color{1, 1, 1, 0.95f};
  end.winnerNameTxt->shadowOffset = {0, -6};
  end.winnerNameTxt->shadowColor = Color{0, 0, 0, 0.55f};

  // The rays behind the lit cup, under the chest row.
  Image& glow = Icon(c, "CupGlow", {0, 62}, 440, "sprites/screens/glow.png");
  glow.gameObject().AddComponent<Spinner>();
  end.cupGlow = &glow.gameObject();

  // The chest row: the chest and the bar that counts wins to it.
  Image& row = Panel(c, "ChestRow", {0, -106}, {720, 136});
  row.color = Color{1, 1, 1, 0.12f};
  Label(c, "ChestTitle", Ui::kCenter, {90, -72}, {420, 40}, "Wins to the victory chest", 26,
        Color{0.86f, 0.9f, 1, 1});
  Slider& bar = Ui::CreateSlider(c, "ChestBar", Ui::kCenter, {90, -122}, {420, 40}, false);
  // The bar reports progress, so the player must not be able to drag it.
  bar.SetInteractable(false);
  // Both images are used without a null test, which relies on CreateSlider putting one on the
  // bar's own object and one on its fill.
  bar.GetComponent<Image>()->color = Color::FromRgb(0x334155);
  Image& fill = *bar.fillRect->gameObject().GetComponent<Image>();
  fill.color = Color::FromRgb(0xF59E0B);
  fill.cornerRadius = 10;  // a tenth of the bar still reads as a bar
  end.processToChest = &bar;
  end.processToChestTxt = &Label(c, "ChestCount", Ui::kCenter, {90, -122}, {200, 44}, "0/10", 34);

  // The transparent image gives the button its area, and the chest seen is the skeleton on the
  // same object. With a null targetGraphic the button has no graphic to tint.
  Image& chestFace = Ui::CreateImage(c, "ChestBtn", Ui::kCenter, {-268, -106}, {150, 120}, Color::Clear());
  Button& chest = chestFace.gameObject().AddComponent<Button>();
  chest.targetGraphic = nullptr;
  SkeletonGraphic& chestPicture = chestFace.gameObject().AddComponent<SkeletonGraphic>();
  chestPicture.skeletonPath = "skeletons/chest.json";
  chestPicture.initialAnimation = "idle";
  chestPicture.unitsToCanvas = 52;
  chestPicture.offset = {0, -48};
  end.chestBtn = &chest;
  end.chestGraphic = &chestPicture;

  // The cups, over the chest row, share one parent with the place on the bar where the second
  // lit cup lands, so that place is in their space whatever the parent's scale.
  RectTransform& cups = Ui::CreateRect(c, "Cups", Ui::kCenter, {0, 0}, {960, 720});
  // Cups has the centre and size of Content and no scale of its own here, so positions mean the
  // same in both: the glow made in Content at {0, 62} lies right behind the cups.
  end.cupGroup = &cups.transform();
  end.cupImgOff = &Icon(cups.transform(), "CupOff", {0, 62}, 210, "sprites/screens/cup_off.png");
  end.cupImgOn = &Icon(cups.transform(), "CupOn", {0, 62}, 210, "sprites/screens/cup_on.png");
  // An empty rect that marks a place and a size in one: at scale 0.3 the cup of 210 comes down to
  // 63.
  RectTransform& cupTarget = Ui::CreateRect(cups.transform(), "CupTarget", Ui::kCenter, {-168, -118}, {210, 210});
  cupTarget.transform().SetLocalScale({0.3f, 0.3f, 1});
  end.cupImg2 = &cupTarget;
  // Lies exactly on CupOn and is made after it, so this copy can move off while the first stays in
  // place.
  end.cupImgOn2 = &Icon(cups.transform(), "CupOn2", {0, 62}, 210, "sprites/screens/cup_on.png");

  // The notes on the first two children mark an order to keep, so new children go after them. What
  // the player reads from left to right comes from the x offsets instead: video at -122, x2 at
  // -66, coin at -14, then the amount.
  Button& x2 = ActionButton(c, "X2Btn", Ui::kCenter, {-190, -262}, {350, 104}, kGreen);
  Icon(x2.transform(), "Video", {-122, 0}, 56, "sprites/screens/video.png");  // first child
  Text& plus = Label(x2.transform(), "Coins", Ui::kCenter, {98, 0}, {170, 76}, "+0", 40);  // second child
  // The text box starts at 98 - 85 = 13, just past the coin's right edge at -14 + 25 = 11. Aligned
  // left, a longer amount grows away from the coin and not over it.
  plus.alignment = TextAnchor::MiddleLeft;
  Icon(x2.transform(), "Coin", {-14, 0}, 50, "sprites/items/coin.png");
  Label(x2.transform(), "X2", Ui::kCenter, {-66, 0}, {64, 76}, "x2", 40, kGold);
  end.x2Btn = &x2;

  Button& next = ActionButton(c, "NextBtn", Ui::kCenter, {190, -262}, {300, 104}, kBlue);
  Label(next.transform(), "Label", Ui::kCenter, {-12, 0}, {200, 80}, "Next", 46);
  Icon(next.transform(), "Arrow", {96, 0}, 50, "sprites/hud/arrow_right.png");
  // The button labelled "Next" is the one the end screen knows as noThanksBtn.
  end.noThanksBtn = &next;

  // An invisible layer made after the content and before the rating popup, so it lies over the
  // buttons of the one and under the other.
  end.hideWhenClickChestBtn = &Blocker(panel.transform(), "ChestBlocker", 0).gameObject();
  end.ratePopup = &BuildRatePopup(panel.transform(), end);
  FocusNavigator& nav = ScreenNavigator(panel);
  nav.firstSelected = &next;
  // These are the objects that can lie over the panel while its buttons are still there.
  // BuildMatchScreens adds the upgrade screen and the chest once they exist.
  nav.overlays = {end.ratePopup, end.hideWhenClickChestBtn};
  end.navigator = &nav;
  // The match is over: an end screen left alone is drawn a few times a second, once its
  // count-up and buttons have come in.
  panel.gameObject().AddComponent<IdlePacing>().afterSeconds = 5;
  return end;
}

// ---- the victory chest ------------------------------------------------------------------------

ChestCanvas& BuildChest(Engine& engine, GameUI& hud, EndGameScreen& end) {
  Canvas& canvas = Ui::CreateCanvas(engine, "ChestCanvas", kChestSorting);
  Transform& root = canvas.transform();
  ChestCanvas& chest = canvas.gameObject().AddComponent<ChestCanvas>();
  // end.endGamePanel is read here, so BuildEndGame has to run first.
  chest.gameUI = {&hud.gameObject(), end.endGamePanel};
  chest.endGame = &end;

  // Made first and stretched over the canvas, the background lies under everything else here and
  // doubles as the area for "Touch anywhere".
  Image& bg = Ui::CreateImage(root, "Bg", Ui::kCenter, {0, 0}, {0, 0}, Color{0, 0, 0, 0});
  bg.rectTransform().Stretch();
  Button& touch = bg.gameObject().AddComponent<Button>();
  touch.targetGraphic = nullptr;
  chest.bg = &bg;
  chest.touchArea = &touch;

  // Left of the banner strip, which stays over every screen, and above the prize.
  Label(root, "Title", Ui::kTop, {-150, -28}, {640, 90}, "Victory chest!", 64, kGold);
  Image& glow = Icon(root, "Highlight", {0, 120}, 440, "sprites/screens/glow.png");
  glow.gameObject().AddComponent<Spinner>().degreesPerSecond = 35;
  chest.highlightParticle = &glow.gameObject();

  // An empty rect with the chest's place and size at full scale. It keeps that pose on record
  // while the chest itself starts at 0.4, which is 120 by 96 instead of 300 by 240.
  chest.chestRectRef = &Ui::CreateRect(root, "ChestPlace", Ui::kCenter, {0, -110}, {300, 240});
  RectTransform& chestRect = Ui::CreateRect(root, "Chest", Ui::kCenter, {0, -110}, {300, 240});
  SkeletonGraphic& chestAnim = chestRect.gameObject().AddComponent<SkeletonGraphic>();
  chestAnim.skeletonPath = "skeletons/chest.json";
  chestAnim.initialAnimation = "idle";
  chestAnim.unitsToCanvas = 105;
  chestAnim.offset = {0, -95};
  chestRect.transform().SetLocalScale({0.4f, 0.4f, 1});
  chest.chestAnim = &chestAnim;

  Image& burst = Icon(root, "OpenBurst", {0, 40}, 420, "sprites/screens/burst.png");
  burst.gameObject().AddComponent<BurstOnShow>().graphic = &burst;
  chest.openChestParticle = &burst.gameObject();

  // The pictures for the kinds of prize overlap in the middle of the screen, over the glow;
  // ChestCanvas gets a pointer to each.
  chest.coinIcon = &Icon(root, "CoinPrize", {0, 120}, 180, "sprites/items/coin.png");
  chest.weaponIcon = &Icon(root, "WeaponPrize", {0, 120}, 200, "sprites/weapons/default.png");
  RectTransform& hats = Ui::CreateRect(root, "HatPrize", Ui::kCenter, {0, 120}, {220, 220});
  HatChildren(hats, 200);
  chest.hatListRect = &hats;
  chest.skinAnim = &FighterPicture(root, "SetPrize", {0, 100}, {300, 380}, 160);

  chest.skinName = &Label(root, "PrizeName", Ui::kCenter, {0, -200}, {900, 76}, "", 56, kGold);
  // Sits at the same height as the two buttons of Choice, -282, so the line and the buttons would
  // overlap if shown together.
  Text& go = Label(root, "Continue", Ui::kCenter, {0, -282}, {900, 50}, "Touch anywhere to continue", 32);
  go.gameObject().AddComponent<Breathe>().graphic = &go;
  chest.continueTxt = &go;

  // The two buttons under their own object, so the keys' focus never lands on the touch area.
  RectTransform& choice = Ui::CreateRect(root, "Choice", Ui::kCenter, {0, 0}, {0, 0});
  choice.Stretch();
  Button& ad = ActionButton(choice.transform(), "OpenBtn", Ui::kCenter, {-175, -282}, {320, 104}, kGreen);
  Icon(ad.transform(), "Video", {-100, 0}, 56, "sprites/screens/video.png");
  Label(ad.transform(), "Label", Ui::kCenter, {30, 0}, {200, 80}, "Open", 46);
  chest.adBtn = &ad;
  Button& no = ActionButton(choice.transform(), "NoThanksBtn", Ui::kCenter, {175, -282}, {280, 104}, kSlate);
  Label(no.transform(), "Label", Ui::kCenter, {0, 0}, {260, 80}, "No thanks", 40);
  chest.noThanksBtn = &no;
  FocusNavigator& nav = ScreenNavigator(choice);
  nav.firstSelected = &ad;
  // Cancel goes to the refusal, so backing out does not press the video button.
  nav.cancelButton = &no;
  // The chest has a toast of its own because the one on the MatchScreens canvas, at 30, would be
  // drawn under this canvas at 40.
  chest.toast = &Toast::Create(root);

  canvas.gameObject().SetActive(false);
  return chest;
}

}  // namespace

MatchScreens BuildMatchScreens(Engine& engine, GameUI& ui) {
  MatchScreens made;
  // The end screen and the chest show the chest: read with the scene, not in the frame the
  // match is decided.
  Skeletons::Load("skeletons/chest.json");
  // The lambda fills made by reference and made is returned right after, so Construct has to run
  // it before coming back.
  engine.Construct([&] {
    Canvas& canvas = Ui::CreateCanvas(engine, "MatchScreens", kScreensSorting);
    Transform& root = canvas.transform();
    made.respawn = &BuildRespawn(root);
    made.endGame = &BuildEndGame(root, ui);
    // The upgrade screen, opened from the end of the match, over it.
    made.upgrade = &BuildUpgradeCanvas(root);
    if (Transform* content = made.endGame->endGamePanel->transform().Find("Content")) {
      // Takes the room left of the x2 button: from -480, the left edge of the 960 wide content, to
      // -384, while the x2 button starts at -365.
      Button& up = ActionButton(*content, "UpgradeBtn", Ui::kCenter, {-432, -262}, {96, 96}, Color::FromRgb(0xEA580C));
      Icon(up.transform(), "Icon", {0, 0}, 60, "sprites/menu/upgrade.png");
      Label(up.transform(), "Label", Ui::kCenter, {0, -66}, {140, 32}, "Upgrade", 24);
      // The listener outlives this function, so it captures a copy of the pointer and not the
      // local made.
      UpgradeCanvas* canvas = made.upgrade;
      up.onClick.AddListener([canvas] {
        if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
        canvas->gameObject().SetActive(true);  // shows itself
      });
    }
    if (FocusNavigator* end = made.endGame->navigator) end->overlays.push_back(&made.upgrade->gameObject());
    // Made after the upgrade screen, so that a reward shows over it.
    made.rewardPopup = &BuildRewardPopup(root);
    // Made last, so it draws over everything on this canvas.
    Toast& toast = Toast::Create(root);
    // The toast is made late for the drawing order, so the screens built before it receive their
    // pointer only now.
    made.respawn->toast = &toast;
    made.endGame->toast = &toast;
    made.chest = &BuildChest(engine, ui, *made.endGame);
    // The chest and the end screen point at each other; BuildChest set one direction, and the
    // other can be set only once the chest exists.
    made.endGame->chestCanvas = made.chest;
    if (FocusNavigator* end = made.endGame->navigator) end->overlays.push_back(&made.chest->gameObject());
    Canvas& meta = Ui::CreateCanvas(engine, "MetaPopups", kMetaPopupsSorting);
    made.wardrobe = &BuildChangeSkinPopup(meta.transform());
    made.spin = &BuildLuckySpinPopup(meta.transform());
    // Sits on the canvas object, so it does not go inactive when the wardrobe popup is hidden.
    meta.gameObject().AddComponent<WardrobeAdLink>().wardrobe = made.wardrobe;
    // The HUD exists before these screens, as it comes in as an argument, so its pointers to them
    // are filled in afterwards.
    ui.changeSkinPopup = made.wardrobe;
    ui.luckySpinPopup = made.spin;
    ui.respawnUI = made.respawn;
    ui.rewardPopup = made.rewardPopup;
    ui.matchEnd = made.endGame;
    // Placed on the canvas object and not in the end panel, so its Update goes on comparing the
    // match's coins whether or not that panel is up.
    made.history = &canvas.gameObject().AddComponent<MatchHistoryRecorder>();
    // Without this link the recorder would go on counting the reward as owed and would never add
    // the doubled coins.
    made.history->endGame = made.endGame;
  });
  return made;
}

}  // namespace tb
