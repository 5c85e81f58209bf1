/*
 * Builds the main menu as a tree of UI objects and stores pointers to its working parts in MenuUI
 * and in the MenuScreens result. BuildMenuScreens creates the canvas and the MenuUI component
 * first, because the helpers write the buttons, texts and pictures they make straight into that
 * component. The main page comes next, then the name popup with its flag panel, the upgrade and
 * history screens, a holder for popups and the reward popup. The page's focus navigator is made
 * with the page but learns of the panels above it only at the end, once they exist. Layout sizes
 * derive from a few shared constants, so neighbouring blocks line up only while those sums agree.
 */
#include "screens/menu_screens.h"

#include <string>

#include "platform/anim/skeleton_graphic.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "screens/coin_view.h"
#include "screens/history_screen.h"
#include "screens/match_screens.h"
#include "screens/menu_ui.h"
#include "screens/online_reward_view.h"
#include "screens/reward_popup_view.h"
#include "sound/audio_manager.h"
#include "screens/screen_effects.h"
#include "screens/screen_kit.h"
#include "screens/settings_screen.h"
#include "screens/upgrade_canvas.h"

namespace tb {

namespace kit = ScreenKit;

namespace {

constexpr int kMenuSorting = 30;
constexpr float kEdge = 28;
// Shared by the fighter and the hat on the card, so both pictures keep one scale.
constexpr float kMenuPreviewUnits = 122;
// Also sets the width of "Play" and of the play-time gift card: 118 * 3 + 32 = 386, which is three
// tiles and two gaps of 16.
constexpr float kTileSize = 118;
// Drives the width of the flag panel and its viewport, the place of the close button and the
// grid's column count, so they change together.
constexpr int kFlagColumns = 4;
const Vector2 kFlagCell{128, 100};

// One entry of the flag list: the flag over its country's name.
void BuildFlagItem(GameObject& root) {
  RectTransform& rect = root.AddComponent<RectTransform>();
  rect.sizeDelta = kFlagCell;
  Image& face = root.AddComponent<Image>();
  face.color = Color{1, 1, 1, 0.1f};
  face.cornerRadius = 14;
  Button& b = root.AddComponent<Button>();
  b.targetGraphic = &face;
  b.highlightedColor = Color{1.6f, 1.6f, 1.6f, 1};
  FlagItemView& view = root.AddComponent<FlagItemView>();
  // The flag spans y from -14 to 42 and the name below it from -47 to -17, so both fit the cell's
  // -50 to 50 without touching.
  view.countryImg = &Ui::CreateImage(root.transform(), "Flag", Ui::kCenter, {0, 14}, {84, 56});
  view.countryImg->preserveAspect = true;
  // Keeps the flag out of hit testing, so a press on it counts for the button's face underneath.
  view.countryImg->raycastTarget = false;
  view.countryTxt = &kit::Label(root.transform(), "Country", Ui::kCenter, {0, -32}, {124, 30}, "", 20);
  view.countryTxt->raycastTarget = false;
}


// A square button of the right-hand row: a tinted face, its icon and its name.
Button& TileButton(Transform& parent, std::string name, Vector2 position, Color tint, const char* icon,
                   std::string_view label) {
  // The position is an offset from the parent's bottom right corner, hence the negative x values
  // that callers pass.
  Button& b = kit::ActionButton(parent, std::move(name), Ui::kBottomRight, position, {kTileSize, kTileSize}, tint);
  b.GetComponent<Image>()->cornerRadius = 26;
  Image& shine = Ui::CreateImage(b.transform(), "Shine", Ui::kTop, {0, -6}, {kTileSize - 16, 40}, Color{1, 1, 1, 0.14f});
  shine.cornerRadius = 20;
  shine.raycastTarget = false;
  // The icon reaches down to 14 - 35 = -21 and the label starts at -38 + 15 = -23; a larger icon
  // would run into the name.
  kit::Icon(b.transform(), "Icon", {0, 14}, 70, icon);
  kit::Label(b.transform(), "Label", Ui::kCenter, {0, -38}, {kTileSize, 30}, label, 22);
  return b;
}

// ---- the menu itself ----------------------------------------------------------------------

void BuildFighterCard(Transform& root, MenuUI& menu) {
  Image& card = kit::Panel(root, "FighterCard", {0, 0}, {340, 440});
  // The panel is first made at the centre, then pinned to the left edge here, so the card keeps
  // its margin when the canvas gets wider.
  card.rectTransform().Anchor(Ui::kLeft, {kEdge, 0}, {340, 440});
  card.color = Color{1, 1, 1, 0.14f};
  // Child 0 is the inner face that kit::Panel puts inside the frame. This depends on the panel's
  // child order and on that child having an Image, as the result is used without a null check.
  card.transform().GetChild(0)->gameObject().GetComponent<Image>()->color = Color{0.06f, 0.09f, 0.18f, 0.9f};
  Transform& c = card.transform();
  Image& glow = kit::Icon(c, "Glow", {0, 40}, 330, "sprites/screens/glow.png");
  glow.gameObject().AddComponent<Spinner>().degreesPerSecond = 12;
  Image& spot = Ui::CreateImage(c, "Spotlight", Ui::kCenter, {0, -104}, {230, 46}, Color{1, 1, 1, 0.14f});
  spot.cornerRadius = 23;
  spot.raycastTarget = false;
  // A small marker at the same point as the fighter below; move the two together.
  menu.charAnimRect = &Ui::CreateRect(c, "CharAnimRect", Ui::kCenter, {0, -110}, {10, 10});
  menu.charAnim = &kit::FighterPicture(c, "Fighter", {0, -110}, kMenuPreviewUnits);
  menu.charAnim->flipX = true;  // facing the arena
  menu.hatAnim = &kit::HatPicture(c, "Hat", kMenuPreviewUnits);
  // Has to match the fighter's flip, or the hat would face the other way from the head it sits on.
  menu.hatAnim->flipX = true;

  // The name plate: the flag, the name and the pencil; a press edits them.
  Button& plate = kit::ActionButton(c, "NamePlate", Ui::kCenter, {0, -172}, {300, 72}, Color{0.02f, 0.04f, 0.1f, 0.85f});
  plate.GetComponent<Image>()->cornerRadius = 20;
  menu.flagImg = &Ui::CreateImage(plate.transform(), "Flag", Ui::kCenter, {-112, 0}, {58, 40});
  menu.flagImg->preserveAspect = true;
  menu.flagImg->raycastTarget = false;
  menu.nameTxt = &kit::Label(plate.transform(), "Name", Ui::kCenter, {8, 0}, {170, 56}, "", 30, kit::kGold);
  menu.nameTxt->raycastTarget = false;
  kit::Icon(plate.transform(), "Pencil", {120, 0}, 40, "sprites/menu/pencil.png");
  menu.editNameBtn = &plate;
}

void BuildOnlineReward(Transform& root, MenuScreens& made) {
  Image& card = kit::Panel(root, "OnlineReward", {0, 0}, {kTileSize * 3 + 32, 156});
  // The tiles end at 172 + 118 = 290 above the bottom edge, so 188 + 118 = 306 leaves a gap of 16
  // over them. The width equals that of "Play", which makes one even column.
  card.rectTransform().Anchor(Ui::kBottomRight, {-kEdge, 188 + kTileSize}, {kTileSize * 3 + 32, 156});
  Transform& c = card.transform();
  OnlineRewardView& view = card.gameObject().AddComponent<OnlineRewardView>();

  // The prize: the glow when it can be claimed, the coins of the first rung or the set of
  // the second showing its moves.
  Image& glow = kit::Icon(c, "CanClaim", {-112, 0}, 170, "sprites/screens/glow.png");
  glow.gameObject().AddComponent<Spinner>().degreesPerSecond = 40;
  view.canRevEffect = &glow.gameObject();
  // Both rungs sit on the same spot and would overlap if shown together. The view receives the two
  // objects through onlineRewardDatas below.
  RectTransform& coins = Ui::CreateRect(c, "Rung1", Ui::kCenter, {-112, 0}, {130, 130});
  kit::Icon(coins.transform(), "Coin", {0, 12}, 84, "sprites/items/coin.png");
  // The amount is plain text, not taken from the rung data, so a different prize needs this label
  // changed as well.
  kit::Label(coins.transform(), "Amount", Ui::kCenter, {0, -44}, {130, 34}, "x1.000", 28, kit::kGold);
  RectTransform& set = Ui::CreateRect(c, "Rung2", Ui::kCenter, {-112, 0}, {130, 150});
  SkeletonGraphic& jinx = kit::FighterPicture(set.transform(), "Jinx", {0, -46}, 46);
  // The picture and the label below take the set's name from the same constant, so they cannot
  // name different sets.
  jinx.initialSkin = OnlineRewardView::kSetName;
  jinx.flipX = true;
  view.skinGraphic = &jinx;
  kit::Label(set.transform(), "Name", Ui::kCenter, {0, -62}, {130, 30}, std::string(OnlineRewardView::kSetName) + " set",
             24, kit::kGold);
  // Each row holds the rung's number, its play time and the object that pictures its prize. The
  // times work out as 5 * 60 = 300 and 30 * 60 = 1800.
  view.onlineRewardDatas = {{1, 5 * 60, &coins.gameObject()}, {2, 30 * 60, &set.gameObject()}};

  kit::Label(c, "Title", Ui::kCenter, {62, 42}, {230, 40}, "Play-time gift", 28, kit::kSoft);
  RectTransform& clock = Ui::CreateRect(c, "Countdown", Ui::kCenter, {62, -22}, {230, 64});
  Image& pill = Ui::CreateImage(clock.transform(), "Pill", Ui::kCenter, {0, 0}, {220, 60}, Color{0, 0, 0, 0.35f});
  pill.cornerRadius = 30;
  pill.raycastTarget = false;
  kit::Icon(clock.transform(), "Stopwatch", {-78, 1}, 42, "sprites/hud/stopwatch.png");
  view.timeTxt = &kit::Label(clock.transform(), "Time", Ui::kCenter, {22, 0}, {160, 56}, "00:00:00", 34);
  // Shares its centre with the countdown, and at 220 by 72 it covers the 220 by 60 pill there.
  Button& claim = kit::ActionButton(c, "ClaimBtn", Ui::kCenter, {62, -22}, {220, 72}, kit::kGreen);
  kit::Label(claim.transform(), "Label", Ui::kCenter, {0, 0}, {200, 60}, "Claim!", 36);
  claim.gameObject().AddComponent<Breathe>().graphic = claim.GetComponent<Image>();
  view.claimBtn = &claim;
  made.onlineReward = &view;
}

void BuildMenu(Transform& root, MenuUI& menu, MenuScreens& made) {
  RectTransform& main = Ui::CreateRect(root, "Main", Ui::kCenter, {0, 0}, {0, 0});
  // Created with zero size and then stretched over the canvas root; the edge and corner offsets
  // below are measured from this full area.
  main.Stretch();
  Transform& m = main.transform();
  // A soft shade behind the left card and the right column, so the arena stays the middle.
  Image& shade = Ui::CreateImage(m, "Shade", Ui::kCenter, {0, 0}, {0, 0}, Color::White(),
                                 Sprites::Load("sprites/hud/band.png"));
  shade.rectTransform().Stretch();
  shade.color = Color{1, 1, 1, 0.35f};
  shade.raycastTarget = false;

  Text& title = kit::Label(m, "Title", Ui::kTopLeft, {kEdge + 6, -14}, {560, 100}, "TILEBRAWL", 84, kit::kGold);
  title.alignment = TextAnchor::MiddleLeft;
  title.outlineWidth = 7;
  title.shadowOffset = {0, -6};
  title.shadowColor = Color{0, 0, 0, 0.5f};

  BuildFighterCard(m, menu);

  // The sound switch, bottom left: the "on" icon first, the "off" icon second.
  Button& sound = kit::ActionButton(m, "SoundBtn", Ui::kBottomLeft, {kEdge, 26}, {80, 80}, Color{0.06f, 0.09f, 0.18f, 0.85f});
  kit::Icon(sound.transform(), "On", {0, 0}, 52, "sprites/menu/sound_on.png");
  kit::Icon(sound.transform(), "Off", {0, 0}, 52, "sprites/menu/sound_off.png");
  menu.soundBtn = &sound;

  // The match history, beside the sound switch and as wide as the fighter card.
  Button& history = kit::ActionButton(m, "HistoryBtn", Ui::kBottomLeft, {kEdge + 96, 26}, {244, 80},
                                      Color{0.06f, 0.09f, 0.18f, 0.85f});
  // The sound switch ends at 28 + 80 = 108, and a gap of 16 gives this button's x of 124. Its
  // right edge, 124 + 244 = 368, meets the card's, 28 + 340.
  history.GetComponent<Image>()->cornerRadius = 26;
  kit::Icon(history.transform(), "Icon", {-78, 2}, 54, "sprites/menu/history.png");
  kit::Label(history.transform(), "Label", Ui::kCenter, {28, 0}, {160, 60}, "History", 32);
  menu.historyBtn = &history;

  // The settings, beside the coin counter.
  Button& settings = kit::ActionButton(m, "SettingsBtn", Ui::kTopRight, {-300, -98}, {76, 76},
                                       Color{0.06f, 0.09f, 0.18f, 0.85f});
  // The coin counter's left edge lies at -24 - 260 = -284, so the offset of -300 leaves 16 between
  // the two.
  kit::Icon(settings.transform(), "Cog", {0, 0}, 50, "sprites/menu/settings.png");

  // The coin counter, under the banner strip that takes the top right corner.
  Image& pill = Ui::CreateImage(m, "Coins", Ui::kTopRight, {-24, -98}, {260, 76}, Color::White(),
                                Sprites::Load("sprites/hud/pill.png"));
  pill.raycastTarget = false;
  kit::Icon(pill.transform(), "Coin", {-88, 0}, 58, "sprites/items/coin.png");
  Text& amount = kit::Label(pill.transform(), "Amount", Ui::kCenter, {28, 0}, {170, 64}, "0", 40);
  // CoinView gets the label to write to; the "0" is just its starting text.
  pill.gameObject().AddComponent<CoinView>().amountTxt = &amount;

  // Bottom right: "Play", and over it the wardrobe, the upgrades and the spin.
  Button& play = kit::ActionButton(m, "PlayBtn", Ui::kBottomRight, {-kEdge, 28}, {kTileSize * 3 + 32, 128}, kit::kGreen);
  play.GetComponent<Image>()->cornerRadius = 34;
  Image& playShine = Ui::CreateImage(play.transform(), "Shine", Ui::kTop, {0, -8}, {kTileSize * 3, 46},
                                     Color{1, 1, 1, 0.16f});
  playShine.cornerRadius = 23;
  playShine.raycastTarget = false;
  kit::Label(play.transform(), "Label", Ui::kCenter, {-22, 0}, {260, 100}, "PLAY", 70);
  kit::Icon(play.transform(), "Arrow", {122, 0}, 64, "sprites/hud/arrow_right.png");
  menu.playBtn = &play;
  // The bottom margin of "Play", its height and a gap: 28 + 128 + 16 = 172. Change it along with
  // the button above.
  const float row = 28 + 128 + 16;
  // Tiles step by 118 + 16 = 134, giving x offsets of -296, -162 and -28. The leftmost edge is
  // -296 - 118 = -414, the same as that of "Play", -28 - 386.
  menu.changeSkinBtn = &TileButton(m, "WardrobeBtn", {-kEdge - 2 * (kTileSize + 16), row}, Color::FromRgb(0x7C3AED),
                                   "sprites/menu/wardrobe.png", "Wardrobe");
  menu.upgradeBtn = &TileButton(m, "UpgradeBtn", {-kEdge - (kTileSize + 16), row}, Color::FromRgb(0xEA580C),
                                "sprites/menu/upgrade.png", "Upgrade");
  menu.spinBtn = &TileButton(m, "SpinBtn", {-kEdge, row}, Color::FromRgb(0x0891B2), "sprites/menu/spin.png", "Spin");

  BuildOnlineReward(m, made);

  // The navigator sits on the main page, not on the canvas. Its overlays are filled in by
  // BuildMenuScreens, since those panels are not built yet.
  FocusNavigator& nav = main.gameObject().AddComponent<FocusNavigator>();
  nav.firstSelected = &play;
  made.navigator = &nav;
  made.settingsBtn = &settings;
  // The captured references name scene objects, not locals of this function, so they outlive the
  // call but must not outlive the menu's objects. The second callback puts the focus back on the
  // settings button. Without an audio manager the click is silent and the screen still opens.
  settings.onClick.AddListener([&root, &nav, &settings] {
    if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
    OpenSettingsScreen(&root.gameObject(), [&nav, &settings] { nav.Focus(&settings); });
  });
}

// ---- the name-and-flag popup --------------------------------------------------------------

GameObject& BuildFlagPanel(Transform& parent, MenuUI& menu) {
  RectTransform& holder = Ui::CreateRect(parent, "FlagPanel", Ui::kCenter, {0, 0}, {0, 0});
  holder.Stretch();
  kit::Blocker(holder.transform(), "Dim", 0.5f);
  Image& panel = kit::Panel(holder.transform(), "Panel", {0, 0}, {kFlagCell.x * kFlagColumns + 80, 560});
  panel.transform().GetChild(0)->gameObject().GetComponent<Image>()->color.a = 1;  // nothing shows through
  kit::Label(panel.transform(), "Title", Ui::kCenter, {0, 236}, {520, 60}, "Pick your flag", 40, kit::kGold);
  // The viewport hangs from the holder, not from the panel, so that the list's grandparent is the
  // holder. Moving it under the panel would make the show and hide code act on the wrong object.
  Image& view = Ui::CreateImage(holder.transform(), "Viewport", Ui::kCenter, {0, -26},
                                {kFlagCell.x * kFlagColumns + 40, 460}, Color{0, 0, 0, 0.2f});
  view.cornerRadius = 16;
  view.gameObject().AddComponent<RectMask>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  // Pinned to the top of the viewport with a token height of 10; fitHeight below lets the grid set
  // the real height from its rows, which the scroll rect then moves.
  RectTransform& list = Ui::CreateRect(view.transform(), "Flags", Ui::kTop, {0, 0},
                                       {kFlagCell.x * kFlagColumns + 40, 10});
  GridLayoutGroup& grid = list.gameObject().AddComponent<GridLayoutGroup>();
  // Four cells of 128, three gaps of 8 and side padding of 8 each make 512 + 24 + 16 = 552,
  // exactly the viewport's width. Changing the cell, the spacing or the padding means checking
  // this sum again.
  grid.cellSize = kFlagCell;
  grid.spacing = {8, 8};
  grid.padding = {8, 8, 10, 10};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = kFlagColumns;
  grid.childAlignment = TextAnchor::UpperCenter;
  grid.fitHeight = true;
  scroll.content = &list;
  menu.flagContainer = &list;  // its grandparent, `holder`, is the panel shown and hidden
  // Storing the address is fine because the template is a function-local static that lasts until
  // the program ends.
  menu.flagItemViewPf = &FlagItemTemplate();

  Button& close = kit::ActionButton(holder.transform(), "CloseBtn", Ui::kCenter, {kFlagCell.x * kFlagColumns / 2 + 20, 236},
                               {64, 64}, Color::FromRgb(0xEF4444));
  kit::Icon(close.transform(), "Cross", {0, 0}, 36, "sprites/menu/close.png");
  close.onClick.AddListener([&menu] { menu.OnFlagEditClicked(); });  // shown: hides it
  FocusNavigator& nav = holder.gameObject().AddComponent<FocusNavigator>();
  nav.cancelButton = &close;
  holder.gameObject().SetActive(false);
  return holder.gameObject();
}

// Builds the popup hidden and returns its component; the flag pictures and the "Change" button go
// to MenuUI instead, while the field and the yes and no buttons go to the popup.
ChangeNamePopup& BuildNamePopup(Transform& root, MenuUI& menu) {
  RectTransform& holder = Ui::CreateRect(root, "ChangeNamePopup", Ui::kCenter, {0, 0}, {0, 0});
  holder.Stretch();
  kit::Blocker(holder.transform(), "Dim", 0.7f);
  Image& panel = kit::Panel(holder.transform(), "Panel", {0, 0}, {660, 460});
  Transform& p = panel.transform();
  ChangeNamePopup& popup = holder.gameObject().AddComponent<ChangeNamePopup>();
  kit::Label(p, "Title", Ui::kCenter, {0, 178}, {600, 64}, "Your fighter", 46, kit::kGold);
  kit::Label(p, "NameHint", Ui::kCenter, {-160, 112}, {240, 40}, "Name", 26, kit::kSoft).alignment = TextAnchor::MiddleLeft;
  // The field and the buttons hang from the holder while the labels hang from the panel. The panel
  // is centred on the holder, so positions under either parent mean the same place.
  InputField& field = Ui::CreateInputField(holder.transform(), "NameField", Ui::kCenter, {0, 62}, {520, 76},
                                           "Type a name");
  popup.inputField = &field;
  kit::Label(p, "FlagHint", Ui::kCenter, {-160, -4}, {240, 40}, "Flag", 26, kit::kSoft).alignment = TextAnchor::MiddleLeft;
  Image& flagBack = Ui::CreateImage(p, "FlagRow", Ui::kCenter, {0, -58}, {520, 80}, Color{0, 0, 0, 0.3f});
  flagBack.cornerRadius = 18;
  flagBack.raycastTarget = false;
  menu.newFlagImg = &Ui::CreateImage(flagBack.transform(), "Flag", Ui::kCenter, {-200, 0}, {84, 56});
  menu.newFlagImg->preserveAspect = true;
  menu.newFlagImg->raycastTarget = false;
  menu.newFlagCountryName = &kit::Label(flagBack.transform(), "Country", Ui::kCenter, {-40, 0}, {220, 56}, "", 32);
  menu.newFlagCountryName->alignment = TextAnchor::MiddleLeft;
  // Lies over the right end of the flag row: it starts at 168 - 85 = 83, just past the country
  // label, which ends at -40 + 110 = 70.
  Button& change = kit::ActionButton(holder.transform(), "FlagEditBtn", Ui::kCenter, {168, -58}, {170, 60}, kit::kBlue);
  kit::Label(change.transform(), "Label", Ui::kCenter, {0, 0}, {160, 50}, "Change", 30);
  menu.flagEditBtn = &change;

  Button& no = kit::ActionButton(holder.transform(), "NoBtn", Ui::kCenter, {-140, -168}, {240, 84}, kit::kSlate);
  kit::Label(no.transform(), "Label", Ui::kCenter, {0, 0}, {220, 70}, "Cancel", 36);
  Button& yes = kit::ActionButton(holder.transform(), "YesBtn", Ui::kCenter, {140, -168}, {240, 84}, kit::kGreen);
  kit::Label(yes.transform(), "Label", Ui::kCenter, {0, 0}, {220, 70}, "Save", 36);
  popup.yesBtn = &yes;
  popup.noBtn = &no;

  // A child of the popup, built before the navigator below because its overlay list needs the
  // panel's address.
  GameObject& flags = BuildFlagPanel(holder.transform(), menu);
  FocusNavigator& nav = holder.gameObject().AddComponent<FocusNavigator>();
  nav.cancelButton = &no;
  nav.firstSelected = &field;
  // The flag panel has a navigator of its own; this entry tells the popup's navigator which panel
  // can lie over it.
  nav.overlays = {&flags};
  // A name typed and confirmed with Return: the next Return saves it.
  field.onEndEdit.AddListener([&nav, &yes](std::string_view) { nav.Focus(&yes); });
  holder.gameObject().SetActive(false);
  return popup;
}

}  // namespace

const Template& FlagItemTemplate() {
  // Constructed on the first call and shared by later ones, so callers may keep the reference or
  // its address.
  static const Template t("Menu/FlagItem", BuildFlagItem);
  return t;
}

MenuScreens BuildMenuScreens(Engine& engine) {
  MenuScreens made;
  // The lambda fills the local `made` by reference, so Construct has to run it before returning;
  // run later, it would write to a dead object.
  engine.Construct([&] {
    Canvas& canvas = Ui::CreateCanvas(engine, "MenuUI", kMenuSorting);
    Transform& root = canvas.transform();
    MenuUI& menu = canvas.gameObject().AddComponent<MenuUI>();
    made.menu = &menu;
    // Must come before the overlay list at the end, because this call sets made.navigator.
    BuildMenu(root, menu, made);
    menu.changeNamePopup = &BuildNamePopup(root, menu);
    made.upgrade = &BuildUpgradeCanvas(root);
    menu.upgradeCanvas = made.upgrade;
    made.history = &BuildHistoryScreen(root);
    menu.historyScreen = made.history;
    // Play on the history screen goes through the menu's own handler, so there is a single place
    // that starts a game from these two screens.
    made.history->onPlay = [&menu] { menu.OnPlayClicked(); };
    RectTransform& popups = Ui::CreateRect(root, "Popups", Ui::kCenter, {0, 0}, {0, 0});
    popups.Stretch();
    // Left empty here and handed to the caller as the parent for popups added later.
    made.popupRoot = &popups.transform();
    // Attached to the root after the popup holder, so it is a later sibling of that holder and not
    // one of its children.
    made.rewardPopup = &BuildRewardPopup(root);
    menu.rewardPopup = made.rewardPopup;
    // Every pointer used here is dereferenced at once, so this step has to stay after all four
    // panels are built. A new full-screen panel on this canvas needs an entry too if the page's
    // navigator is to know about it.
    made.navigator->overlays = {&menu.changeNamePopup->gameObject(), &made.upgrade->gameObject(),
                                &made.rewardPopup->gameObject(), &made.history->gameObject()};
  });
  return made;
}

}  // namespace tb
