/*
 * Builds the match HUD as one canvas tree and hands the pieces to the components that run it,
 * chiefly GameUI, AvatarBoard, MoveUIControl and HudLayout. BuildGameHud wraps BuildTree in
 * engine.Construct, so those components awake with their fields already filled. Order matters
 * inside BuildTree: later siblings are drawn over earlier ones, which is why the curtain and the
 * touch blocker come last, and HudLayout is filled only after the controls it points to exist.
 * Some child positions are also relied on by GameUI, which finds button icons and the ready
 * animation as child 0.
 */
#include "hud/game_hud_builder.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

#include "fighters/fighter_look.h"
#include "hud/avatar_board.h"
#include "hud/game_ui.h"
#include "hud/hud_layout.h"
#include "hud/move_ui_control.h"
#include "hud/offscreen_arrows.h"
#include "hud/skill_bar.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/fit_beside_centre.h"
#include "platform/ui/image.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tb {
namespace {

constexpr int kHudSorting = 20;

const Color kPanelInk = Color::FromRgb(0x0F172A);
// Four slots at the same 132 step that x takes in the loop below; change both together.
constexpr float kBoardWidth = 4 * 132.0f;
constexpr float kBoardLeft = 18;
// Used for the clock itself and for the gap that keeps the avatar board away from it.
constexpr float kClockWidth = 192;


// A round control: the tinted face, then its icon as the first child.
Button& RoundButton(Transform& parent, std::string name, Vector2 anchor, Vector2 position, float size, Color tint,
                    const Sprite* icon, float iconScale) {
  Image& face = Ui::CreateImage(parent, std::move(name), anchor, position, {size, size}, tint,
                                Sprites::Load("sprites/hud/button.png"));
  Button& b = face.gameObject().AddComponent<Button>();
  b.targetGraphic = &face;
  // Has to stay the button's first child: GameUI::Awake looks there for the icon it dims on a
  // press.
  Image& img = Ui::CreateImage(face.transform(), "Icon", Ui::kCenter, {0, 0}, {size * iconScale, size * iconScale},
                               Color::White(), icon);
  // Presses belong to the face, which carries the Button; an icon that took them would sit in the
  // way.
  img.raycastTarget = false;
  img.preserveAspect = true;
  return b;
}

// Declared ahead because BuildGameHud calls it before its definition further down.
GameUI& BuildTree(Engine& engine);

}  // namespace

GameUI& BuildGameHud(Engine& engine) {
  // Set by the lambda, which has to run before Construct returns, since the pointer is
  // dereferenced right after.
  GameUI* made = nullptr;
  // The HUD awakes once its whole tree is there (or when the caller's construction ends).
  engine.Construct([&] { made = &BuildTree(engine); });
  return *made;
}

namespace {

GameUI& BuildTree(Engine& engine) {
  Canvas& canvas = Ui::CreateCanvas(engine, "GameUI", kHudSorting);
  Transform& root = canvas.transform();
  // Added before any widget exists, so each piece can be stored in its field as it is made.
  // GameUI::Awake reads those fields only after construction.
  GameUI& ui = canvas.gameObject().AddComponent<GameUI>();

  // ---- the four colours: avatar, trophy and wins, top left --------------------------------
  struct Slot {
    // The last two members are addresses of GameUI's own pointer fields, so one loop can create a
    // colour's widgets and store them in the right places. The rows must keep the order Red,
    // Yellow, Blue, Purple, because the loop index becomes the AvatarBoard slot.
    const char* name;
    SkinColor color;
    Image** avatar;
    Text** wins;
  } slots[] = {
      {"Red", SkinColor::Red, &ui.redAvatar, &ui.redWinMatchAmountTxt},
      {"Yellow", SkinColor::Yellow, &ui.yellowAvatar, &ui.yellowWinMatchAmountTxt},
      {"Blue", SkinColor::Blue, &ui.blueAvatar, &ui.blueWinMatchAmountTxt},
      {"Purple", SkinColor::Purple, &ui.purpleAvatar, &ui.purpleWinMatchAmountTxt},
  };
  RectTransform& board = Ui::CreateRect(root, "Avatars", Ui::kTopLeft, {kBoardLeft, -14}, {kBoardWidth, 72});
  // Clear of the clock on narrow screens (4:3 windows).
  auto& fit = board.gameObject().AddComponent<FitBesideCentre>();
  fit.target = &board;
  fit.width = kBoardWidth;
  fit.margin = kBoardLeft;
  // Half the clock, 96, plus 16 of air: 112 units kept free beside the centre line.
  fit.gap = kClockWidth / 2 + 16;
  AvatarBoard& standings = board.gameObject().AddComponent<AvatarBoard>();
  float x = 0;
  for (size_t i = 0; i < std::size(slots); ++i) {
    const Slot& s = slots[i];
    // Made before the avatar, so the avatar lies over the card where the two overlap.
    Image& card = Ui::CreateImage(board.transform(), std::string(s.name) + "Card", Ui::kLeft, {x + 26, 0}, {100, 52},
                                  FighterLook::Tint(s.color), Sprites::Load("sprites/hud/card.png"));
    card.raycastTarget = false;
    Image& trophy = Ui::CreateImage(card.transform(), "Trophy", Ui::kLeft, {40, 1}, {26, 26}, Color::White(),
                                    Sprites::Load("sprites/hud/trophy.png"));
    trophy.raycastTarget = false;
    Text& wins = Ui::CreateOutlinedText(card.transform(), "Wins", Ui::kRight, {-10, 1}, {36, 44}, 30);
    wins.alignment = TextAnchor::MiddleCenter;
    *s.wins = &wins;
    // The fighter's health under its card, on a dark groove so an empty bar still reads.
    Image& groove = Ui::CreateImage(card.transform(), "Health", Ui::kBottom, {14, -7}, {66, 10}, kPanelInk);
    groove.cornerRadius = 5;
    groove.raycastTarget = false;
    // Centred and 4 units smaller each way than the groove, which leaves a dark rim of 2 units all
    // round.
    Image& fill = Ui::CreateImage(groove.transform(), "Fill", Ui::kCenter, {0, 0}, {62, 6}, Color::White());
    // A filled image shows only the share in fillAmount, which AvatarBoard::Present sets between 0
    // and 1 from the fighter's health.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillOrigin = 0;
    fill.raycastTarget = false;
    // The avatar files are named in lower case, so Red loads sprites/avatars/red.png.
    std::string lower(s.name);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Image& avatar = Ui::CreateImage(board.transform(), std::string(s.name) + "Avatar", Ui::kLeft, {x, 0}, {64, 64},
                                    Color::White(), Sprites::Load("sprites/avatars/" + lower + ".png"));
    avatar.raycastTarget = false;
    *s.avatar = &avatar;
    // Left without a sprite here; AvatarBoard::ShowMarks supplies one, or hides the image when the
    // colour has none.
    Image& mark = Ui::CreateImage(avatar.transform(), "Mark", Ui::kBottomRight, {4, -2}, {26, 26});
    mark.raycastTarget = false;
    // The order must match AvatarBoard::Slot: colour, avatar, card, health fill, mark. The last
    // four are all Image pointers, so a swapped pair would still compile and colour the wrong
    // pictures.
    standings.slots[i] = {s.color, &avatar, &card, &fill, &mark};
    x += 132;
  }

  // ---- the clock, top centre ----------------------------------------------------------------
  Image& clock = Ui::CreateImage(root, "Clock", Ui::kTop, {0, -12}, {kClockWidth, 72}, Color::White(),
                                 Sprites::Load("sprites/hud/pill.png"));
  clock.raycastTarget = false;
  Image& watch = Ui::CreateImage(clock.transform(), "Stopwatch", Ui::kLeft, {14, 1}, {48, 48}, Color::White(),
                                 Sprites::Load("sprites/hud/stopwatch.png"));
  watch.raycastTarget = false;
  ui.countDownToEndGameTxt = &Ui::CreateOutlinedText(clock.transform(), "Time", Ui::kRight, {-20, 0}, {118, 64}, 46);
  ui.countDownToEndGameTxt->alignment = TextAnchor::MiddleCenter;
  ui.countDownToEndGameTxt->changing = true;

  // ---- the wardrobe and the lucky spin, under the avatars (shown when the scene has them) --
  ui.changeSkinBtn = &RoundButton(root, "ChangeSkinBtn", Ui::kTopLeft, {kBoardLeft + 4, -96}, 78,
                                  Color::FromRgb(0xC4B5FD), Sprites::Load("sprites/screens/wardrobe.png"), 0.68f);
  ui.luckySpinBtn = &RoundButton(root, "LuckySpinBtn", Ui::kTopLeft, {kBoardLeft + 94, -96}, 78,
                                 Color::FromRgb(0xFDE68A), Sprites::Load("sprites/screens/wheel.png"), 0.7f);

  // ---- the on-screen controls ---------------------------------------------------------------
  RectTransform& controls = Ui::CreateRect(root, "Controls", Ui::kCenter, {0, 0}, {0, 0});
  controls.Stretch();
  // GameUI switches this one object to hide or show the touch buttons and the hints together, as
  // on the player's death and respawn.
  ui.controlRect = &controls.gameObject();
  // The touch controls and, in their place for keys and pads, the hints: HudLayout fades
  // one into the other.
  RectTransform& buttons = Ui::CreateRect(controls.transform(), "Buttons", Ui::kCenter, {0, 0}, {0, 0});
  buttons.Stretch();
  // HudLayout gets this group and the one on the hints, so each side can be faded as a whole.
  auto& buttonsGroup = buttons.gameObject().AddComponent<CanvasGroup>();
  Transform& c = buttons.transform();
  const Color plain = Color::White();
  // The move area is one fixed joystick centred between its two arrows: a press on an arrow
  // already points the stick that way, and a drag steers (clamped at the rim).
  Joystick& stick = Ui::CreateJoystick(c, "MoveJoystick", Ui::kBottomLeft, {24, 20}, {340, 168}, 110);
  stick.floating = false;
  // The joystick's own background is made invisible, because the groove and the two arrows below
  // are its visible art. It stays in place as part of the stick.
  stick.background->gameObject().GetComponent<Image>()->color = Color::Clear();
  stick.handle->sizeDelta = {56, 56};
  Image& knob = *stick.handle->gameObject().GetComponent<Image>();
  knob.cornerRadius = 28;
  // The knob starts at the same idle alpha as the arrow icons, so the three look alike until the
  // stick is used.
  knob.color = Color{1, 1, 1, MoveUIControl::kIdleArrowAlpha};
  // Builds one arrow on the stick and returns its icon, not its face, since the icon is what gets
  // lit. Neither part takes presses, so a touch on an arrow reaches the joystick underneath.
  auto arrow = [&](const char* name, Vector2 anchor, float x, const char* icon) -> Image& {
    Image& face = Ui::CreateImage(stick.transform(), name, anchor, {x, 0}, {132, 132}, plain,
                                  Sprites::Load("sprites/hud/button.png"));
    face.raycastTarget = false;
    face.transform().SetSiblingIndex(0);  // under the knob
    Image& img = Ui::CreateImage(face.transform(), "Icon", Ui::kCenter, {0, 0}, {82, 82},
                                 Color{1, 1, 1, MoveUIControl::kIdleArrowAlpha}, Sprites::Load(icon));
    img.raycastTarget = false;
    img.preserveAspect = true;
    return img;
  };
  // A groove from arrow to arrow, so the knob reads as the stick's and not as a stray dot.
  Image& groove = Ui::CreateImage(stick.transform(), "Groove", Ui::kCenter, {0, 0}, {250, 64},
                                  Color{0.04f, 0.06f, 0.14f, 0.35f});
  // Half the height of 64, which rounds the ends fully.
  groove.cornerRadius = 32;
  groove.raycastTarget = false;
  groove.transform().SetSiblingIndex(0);  // under the arrows and the knob
  auto& move = stick.gameObject().AddComponent<MoveUIControl>();
  move.floatingJoystick = &stick;
  move.handleImg = &knob;
  // The same icon goes to MoveUIControl and to GameUI. GameUI's leftBtn and rightBtn stay unset in
  // this layout, so its move handlers leave these icons to the stick.
  move.leftBtnImg = ui.leftBtnImg = &arrow("LeftArrow", Ui::kLeft, 16, "sprites/hud/arrow_left.png");
  move.rightBtnImg = ui.rightBtnImg = &arrow("RightArrow", Ui::kRight, -16, "sprites/hud/arrow_right.png");
  // Kept on GameUI as well as on the button: the attack icon starts as the sword, and GameUI swaps
  // it for the gun and back as the player gains and loses one.
  ui.swordSp = Sprites::Load("sprites/weapons/sword.png");
  ui.gunSp = Sprites::Load("sprites/weapons/gun.png");
  ui.lightAttackBtn = &RoundButton(c, "AttackBtn", Ui::kBottomRight, {-36, 36}, 172, Color::FromRgb(0xFFB4A8),
                                   ui.swordSp, 0.66f);
  ui.jumpBtn = &RoundButton(c, "JumpBtn", Ui::kBottomRight, {-228, 36}, 124, Color::FromRgb(0xB3E5FC),
                            Sprites::Load("sprites/hud/jump.png"), 0.6f);
  ui.heavyAttackBtn = &RoundButton(c, "ThrowBtn", Ui::kBottomRight, {-62, 228}, 116, Color::FromRgb(0xFFE082),
                                   Sprites::Load("sprites/hud/throw.png"), 0.62f);
  // The shade that uncovers the throw button from the top down.
  Image& shade = Ui::CreateImage(ui.heavyAttackBtn->transform(), "Shade", Ui::kBottom, {0, 0}, {116, 116},
                                 Color{0.02f, 0.03f, 0.08f, 0.6f});
  // Half of 116, so the shade is a circle that matches the round button under it.
  shade.cornerRadius = 58;
  shade.raycastTarget = false;
  // GameUI::Awake records the shade's height, 116 here, and ToEnableSkillBtn goes back to it
  // before each new shrink. The shade is made after the icon, so the icon is still child 0 of the
  // button.
  ui.skillBlurImg = &shade;
  shade.gameObject().SetActive(false);

  RectTransform& hints = Ui::CreateRect(controls.transform(), "Hints", Ui::kCenter, {0, 0}, {0, 0});
  hints.Stretch();
  auto& hintsGroup = hints.gameObject().AddComponent<CanvasGroup>();

  // ---- the special skills, beside the controls (shown when the match starts) --------------
  Skill_InGame_UI& skillBar = BuildSkillBar(root);
  ui.skill_InGame_UI = &skillBar;

  // ---- the layout for the device in hand ----------------------------------------------------
  auto& layout = canvas.gameObject().AddComponent<HudLayout>();
  layout.controls = &controls.gameObject();
  layout.buttons = &buttonsGroup;
  layout.hints = &hintsGroup;
  // The controls are held as different component types; this fetches the rect of whichever object
  // they sit on.
  auto rectOf = [](Component& c) { return c.gameObject().GetComponent<RectTransform>(); };
  layout.touchPieces = {{rectOf(stick), CoverEdge::Bottom},
                        {rectOf(*ui.jumpBtn), CoverEdge::Bottom},
                        {rectOf(*ui.lightAttackBtn), CoverEdge::Bottom},
                        {rectOf(*ui.heavyAttackBtn), CoverEdge::Right}};
  layout.topPieces = {{&board, CoverEdge::Top},
                      {rectOf(clock), CoverEdge::Top},
                      {rectOf(*ui.changeSkinBtn), CoverEdge::Top},
                      {rectOf(*ui.luckySpinBtn), CoverEdge::Top}};
  // Takes at most two skill buttons and stops early if the bar has fewer; the loop that fills
  // seeThrough passes over an empty entry.
  Transform* skillButtons = skillBar.container;
  for (int i = 0; i < 2 && i < skillButtons->childCount(); ++i) {
    layout.skills[i] = skillButtons->GetChild(i)->gameObject().GetComponent<RectTransform>();
    // Notes where the touch layout put the button, so that HudLayout has that position to return
    // to.
    layout.touchSkillPositions[i] = layout.skills[i]->anchoredPosition();
  }
  layout.throwButton = ui.heavyAttackBtn;
  layout.BuildHints();
  // The element type is spelled out because the list mixes a Joystick with Buttons, and a bare
  // brace list of different pointer types cannot be deduced. Each control gets a CanvasGroup of
  // its own, separate from the group on their shared parent.
  for (Component* control : std::initializer_list<Component*>{&stick, ui.jumpBtn, ui.lightAttackBtn, ui.heavyAttackBtn})
    layout.seeThrough.push_back(&control->gameObject().AddComponent<CanvasGroup>());
  for (RectTransform* skill : layout.skills)
    if (skill) layout.seeThrough.push_back(&skill->gameObject().AddComponent<CanvasGroup>());

  // ---- the start banner ---------------------------------------------------------------------
  // A soft band across the screen keeps the banner readable over the fighters.
  Image& band = Ui::CreateImage(root, "CountDownPanel", Ui::kCenter, {0, 40}, {0, 380}, Color::White(),
                               Sprites::Load("sprites/hud/band.png"));
  band.raycastTarget = false;
  RectTransform& banner = band.rectTransform();
  // Anchored to both side edges at mid-height. The width in sizeDelta is then only an addition to
  // the parent's width, so 0 spans the screen exactly while 380 stays the height.
  banner.anchorMin = {0, 0.5f};
  banner.anchorMax = {1, 0.5f};
  banner.sizeDelta = {0, 380};
  ui.countDownPanel = &banner.gameObject();
  // Must be made before the level text: GameUI::StartCountDownToStart looks for the skeleton at
  // child 0 of the banner. With another child first it would find none, log an error and start the
  // match without the animation.
  RectTransform& readyRect = Ui::CreateRect(banner.transform(), "Ready", Ui::kCenter, {0, -30}, {700, 200});
  auto& ready = readyRect.gameObject().AddComponent<SkeletonGraphic>();
  ready.skeletonPath = "skeletons/ready.json";
  ready.unitsToCanvas = 80;
  ui.countDownToStartGameTxt =
      &Ui::CreateOutlinedText(banner.transform(), "Level", Ui::kCenter, {0, 110}, {700, 90}, 72, Color::FromRgb(0xFFE066));
  ui.countDownToStartGameTxt->outlineWidth = 5;

  // ---- the curtain --------------------------------------------------------------------------
  Image& curtain = Ui::CreateImage(root, "Curtain", Ui::kCenter, {0, 0}, {0, 0}, kPanelInk);
  curtain.rectTransform().Stretch();
  Image& edge = Ui::CreateImage(curtain.transform(), "Edge", Ui::kRight, {0, 0}, {14, 0}, Color::FromRgb(0xFACC15));
  // Pinned to the curtain's right side over its full height, 14 wide. As a child it moves with the
  // curtain.
  edge.rectTransform().anchorMin = {1, 0};
  edge.rectTransform().anchorMax = {1, 1};
  edge.rectTransform().sizeDelta = {14, 0};
  edge.raycastTarget = false;
  ui.faderRect = &curtain.rectTransform();
  // Just off the left edge: the curtain's own width and its bright edge.
  const float width = canvas.rootRect().w > 0 ? canvas.rootRect().w : 1280;
  // An empty marker whose local position is the curtain's destination in GameUI::Start. At a width
  // of 1280 it stands at -1300; the extra 20 clears the 14-wide edge. The width falls back to 1280
  // while the canvas reports none.
  RectTransform& target = Ui::CreateRect(root, "CurtainTarget", Ui::kCenter, {-(width + 20), 0}, {0, 0});
  ui.faderRectTarget = &target;

  // ---- the touch blocker, over everything ---------------------------------------------------
  RectTransform& blocker = Ui::CreateRect(root, "DisInteracts", Ui::kCenter, {0, 0}, {0, 0});
  blocker.gameObject().AddComponent<InputBlocker>();
  // GameUI switches this on when the player starts a skill, and off once the skill has ended or
  // the player has died. It begins inactive so the HUD can be used at once.
  ui.disInteracts = &blocker.gameObject();
  blocker.gameObject().SetActive(false);

  // Pointers to the fighters out of view, drawn in the world under the HUD.
  engine.CreateObject("OffscreenArrows").AddComponent<OffscreenArrows>();
  return ui;
}

}  // namespace
}  // namespace tb
