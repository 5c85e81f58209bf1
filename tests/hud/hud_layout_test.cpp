// The match HUD for the device in hand, in the real game scene: a key press fades the touch
// controls into key hints and a touch brings them back (and still presses what it lands
// on); a remap shows on its hint; and wherever the camera stops at an arena's edge, nothing
// the HUD draws covers the player's fighter or the tile under it, on every shipped arena, in
// both layouts and on wide and narrow screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "common/config.h"
#include "fighters/character.h"
#include "fighters/fighter_template.h"
#include "fighters/player.h"
#include "hud/game_ui.h"
#include "hud/hud_layout.h"
#include "match/arena_catalog.h"
#include "match/camera_controller.h"
#include "match/game_manager.h"
#include "match/map.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/storage/player_prefs.h"
#include "platform/tilemap/tilemap.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "progression/player_data.h"
#include "progression/string_define.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// A match of the game scene on `arena` (0: the tutorial, with its close camera), nobody at
// the controls, run until it plays.
class MatchOnArena {
 public:
  explicit MatchOnArena(int arena, int width = 1280, int height = 720) {
    Screen::SetSize(width, height);
    Resources::SetRoot(test::AssetDir());
    PlayerPrefs::OpenInMemory();
    Config::Reset();
    PlayerData::ResetInstance();
    // The tutorial's close view only on the very first match, as in the game.
    PlayerPrefs::SetInt(StringDefine::PLAYED_MATCH_AMOUNT, arena == 0 ? 1 : 2);
    engine = std::make_unique<Engine>();
    input = &engine->AddSystem<InputSystem>();
    engine->AddSystem<UiSystem>();
    engine->AddSystem<TweenSystem>();
    engine->AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(width, height)).SetDrawing(false);
    GameSceneOptions options;
    options.arena = arena;
    RegisterGameScene(*engine, options);
    engine->scenes().LoadScene(kGameScene);
    for (int i = 0; i < 400 && !Playing(); ++i) Frames(1);
    EXPECT_TRUE(Playing()) << "arena " << arena;
  }
  ~MatchOnArena() { Screen::SetSize(1280, 720); }

  static bool Playing() { return GameManager::instance() && GameManager::instance()->gameState == GameState::Playing; }
  void Frames(int n) { engine->RunFrames(n, 0.02f); }
  HudLayout& layout() { return *GameUI::instance()->GetComponent<HudLayout>(); }
  void Tap(KeyCode key) {
    input->InjectKey(key, true);
    Frames(1);
    input->InjectKey(key, false);
  }
  void Settle() { Frames(static_cast<int>(HudLayout::kFadeSeconds / 0.02f) + 3); }

  LogCapture quiet;
  std::unique_ptr<Engine> engine;
  InputSystem* input = nullptr;
};

TEST(HudLayout, AKeyFadesTheControlsIntoHintsAndATouchBringsThemBackAndActs) {
  MatchOnArena m(1);
  HudLayout& layout = m.layout();
  GameUI& ui = *GameUI::instance();
  ASSERT_EQ(layout.mode(), HudMode::Touch);
  EXPECT_FLOAT_EQ(layout.buttons->alpha, 1);
  EXPECT_FLOAT_EQ(layout.hints->alpha, 0);

  m.Tap(KeyCode::D);
  EXPECT_EQ(layout.mode(), HudMode::Keys);
  // A fade, not a switch: a frame in, both are partly there.
  EXPECT_GT(layout.buttons->alpha, 0);
  EXPECT_LT(layout.buttons->alpha, 1);
  m.Settle();
  EXPECT_FLOAT_EQ(layout.buttons->alpha, 0);
  EXPECT_FLOAT_EQ(layout.hints->alpha, 1);
  EXPECT_EQ(layout.HintText("Jump"), "Space");
  EXPECT_EQ(layout.HintText("Skill1"), "1");
  // The throw hint stands dim while there is nothing to throw, like the button.
  Player& fighter = *Player::instance();
  fighter.hasItemType = ItemType::None;
  m.Frames(2);
  EXPECT_LT(layout.HintAlpha("Throw"), 1);
  fighter.hasItemType = ItemType::Sword;
  m.Frames(2);
  EXPECT_FLOAT_EQ(layout.HintAlpha("Throw"), 1);
  // The skill buttons went to the corner, smaller, their stock and cool-down with them.
  EXPECT_FLOAT_EQ(layout.skills[0]->transform().localScale().x, HudLayout::kCornerSkillScale);
  EXPECT_TRUE(layout.skills[0]->gameObject().activeInHierarchy());

  // The first touch lands on the (faded) attack button, below the skills in the corner: the
  // layout comes back and the fighter attacks on that same press.
  Player& p = *Player::instance();
  ASSERT_TRUE(p.IsLive());
  RectTransform& attack = *ui.lightAttackBtn->GetComponent<RectTransform>();
  const Vector2 at = attack.ScreenPoint({attack.rect().Center().x, attack.rect().y + 16});
  m.input->InjectPointer(InputEvent::Type::PointerDown, 3, at);
  m.Frames(1);
  EXPECT_EQ(layout.mode(), HudMode::Touch);
  EXPECT_FLOAT_EQ(ui.lightAttackBtnImg->color.a, 0.7f);  // the button took the press
  EXPECT_TRUE(p.attackBtnDown) << EnumName(p.characterState) << " " << p.CanAction();
  m.input->InjectPointer(InputEvent::Type::PointerUp, 3, at);
  m.Settle();
  EXPECT_FLOAT_EQ(layout.buttons->alpha, 1);
  EXPECT_FLOAT_EQ(layout.skills[0]->transform().localScale().x, 1);

  // A pad names its own buttons.
  m.input->InjectGamepadButton(0, GamepadButton::South, true);
  m.Frames(1);
  m.input->InjectGamepadButton(0, GamepadButton::South, false);
  EXPECT_EQ(layout.mode(), HudMode::Pad);
  EXPECT_EQ(layout.HintText("Jump"), "A");
  EXPECT_EQ(layout.HintText("Skill2"), "RB");
  EXPECT_EQ(layout.HintText("Horizontal"), "Stick");
}

TEST(HudLayout, AHintFollowsARemapAtOnce) {
  struct Case {
    const char* what;
    bool pad;
    std::function<void(InputMap&)> remap;
    const char* input;
    const char* shows;
  } cases[] = {
      {"jump on L", false, [](InputMap& m) { m.buttons[m.FindButton("Jump")].keys = {KeyCode::L}; }, "Jump", "L"},
      {"attack and throw swapped", false,
       [](InputMap& m) { std::swap(m.buttons[m.FindButton("Attack")].keys, m.buttons[m.FindButton("Throw")].keys); },
       "Attack", "K"},
      {"move left on the arrow", false,
       [](InputMap& m) { m.axes[m.FindAxis("Horizontal")].negative = {KeyCode::LeftArrow}; }, "Horizontal", "Left"},
      {"a skill on a shift key", false,
       [](InputMap& m) { m.buttons[m.FindButton("Skill1")].keys = {KeyCode::LeftShift, KeyCode::Alpha1}; }, "Skill1",
       "L-Shift"},
      {"nothing bound", false, [](InputMap& m) { m.buttons[m.FindButton("Throw")].keys.clear(); }, "Throw", "-"},
      {"pad attack on B", true,
       [](InputMap& m) { m.buttons[m.FindButton("Attack")].gamepadButtons = {GamepadButton::East}; }, "Attack", "B"},
  };
  MatchOnArena m(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.input->map() = InputMap::Default();
    if (c.pad) {
      m.input->InjectGamepadButton(0, GamepadButton::Back, true);
      m.Frames(1);
      m.input->InjectGamepadButton(0, GamepadButton::Back, false);
    } else {
      m.Tap(KeyCode::F5);
    }
    m.Frames(1);
    const std::string before(m.layout().HintText(c.input));
    c.remap(m.input->map());
    m.Frames(1);
    EXPECT_NE(m.layout().HintText(c.input), before);
    EXPECT_EQ(m.layout().HintText(c.input), c.shows);
  }
}

// ---- what covers the fighter ------------------------------------------------------------------

// A graphic's alpha on screen: its own times every canvas group above it.
float ShownAlpha(const Graphic& g) {
  float a = g.color.a;
  for (const Transform* t = &g.transform(); t; t = t->parent())
    if (const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>()) a *= group->alpha;
  return a;
}

// Screen rectangles (pixels, lower left) of everything the HUD draws now.
std::vector<Rect> HudDrawn(const GameUI& ui) {
  std::vector<Graphic*> graphics;
  ui.gameObject().GetComponentsInChildren(graphics);
  std::vector<Rect> out;
  for (Graphic* g : graphics) {
    if (!g->isActiveAndEnabled() || ShownAlpha(*g) < 0.05f) continue;
    RectTransform& r = g->rectTransform();
    Canvas* canvas = r.canvas();
    const Rect own = r.rect();
    const Matrix2D m = r.LocalToCanvas();
    const Vector2 a = canvas->CanvasToScreen(m.Apply({own.x, own.y}));
    const Vector2 b = canvas->CanvasToScreen(m.Apply({own.xMax(), own.yMax()}));
    out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
  }
  return out;
}

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kSlack = 0.5f;  // a pixel's rounding
  return a.x < b.xMax() - kSlack && b.x < a.xMax() - kSlack && a.y < b.yMax() - kSlack && b.y < a.yMax() - kSlack;
}

// The top of whatever is solid in column x (ground, lava, spikes), or none; `hazard` tells
// whether that top is lava or spikes.
std::optional<float> SurfaceOf(const Map& map, int x, bool* hazard = nullptr) {
  std::optional<float> top;
  std::vector<Tilemap*> layers;
  map.gameObject().GetComponentsInChildren(layers);
  for (const Tilemap* t : layers) {
    const std::string& name = t->gameObject().name();
    if (name != "Ground" && name != "Lava" && name != "Trap") continue;
    const BoundsInt b = t->cellBounds();
    for (int y = b.yMax() - 1; y >= b.yMin(); --y)
      if (t->HasTile({x, y, 0})) {
        if (!top || y + 1.0f > *top) {
          top = y + 1.0f;
          if (hazard) *hazard = name != "Ground";
        }
        break;
      }
  }
  return top;
}

TEST(HudLayout, NothingOfTheHudCoversThePlayersFighterWhereTheCameraStopsAtAnArenasEdge) {
  struct Size {
    int w, h;
  } screens[] = {{1280, 720}, {960, 720}, {1680, 720}};
  Resources::SetRoot(test::AssetDir());
  if (!ArenaCatalog::tutorial()) ArenaCatalog::Load();
  const int arenas = static_cast<int>(ArenaCatalog::arenas().size());
  ASSERT_GE(arenas, 6);
  for (int arena = 0; arena <= arenas; ++arena)
    for (const Size& screen : screens) {
      MatchOnArena m(arena, screen.w, screen.h);
      const Map& map = *Map::instance();
      Player& p = *Player::instance();
      Camera& cam = *Camera::main();
      CameraController& follow = *CameraController::instance();
      const int x0 = static_cast<int>(std::lround(map.minTf->transform().position().x));
      const int x1 = static_cast<int>(std::lround(map.maxTf->transform().position().x)) - 1;
      // The first and last columns inside the side walls, and the highest ground of all.
      struct Spot {
        const char* where;
        float x, feet;
      };
      std::vector<Spot> spots;
      for (int x : {x0 + 1, x1 - 1})
        if (auto top = SurfaceOf(map, x)) {
          const char* side = x == x0 + 1 ? "left edge" : "right edge";
          spots.push_back({side, x + 0.5f, *top});
          spots.push_back({side, x + 0.5f, *top + 2});  // at the top of a jump
        }
      // Standing in every pool of lava and on every spike (the tutorial has both near its walls).
      for (int x = x0 + 1; x <= x1 - 1; ++x) {
        bool hazard = false;
        if (auto top = SurfaceOf(map, x, &hazard); top && hazard) spots.push_back({"on a hazard", x + 0.5f, *top});
      }
      float best = -1e9f;
      int bestX = 0;
      for (int x = x0 + 1; x <= x1 - 1; ++x)
        if (auto top = SurfaceOf(map, x); top && *top > best) best = *top, bestX = x;
      spots.push_back({"highest ground", bestX + 0.5f, best});
      ASSERT_GE(spots.size(), 5u);

      for (bool keys : {false, true}) {
        if (keys)
          m.Tap(KeyCode::F5);
        else
          m.input->InjectPointer(InputEvent::Type::PointerDown, 9, {5, 360}), m.Frames(1),
              m.input->InjectPointer(InputEvent::Type::PointerUp, 9, {5, 360});
        m.Settle();
        ASSERT_EQ(m.layout().mode(), keys ? HudMode::Keys : HudMode::Touch);
        for (const Spot& s : spots) {
          SCOPED_TRACE(std::string("arena ") + std::to_string(arena) + " " + std::to_string(screen.w) + "x" +
                       std::to_string(screen.h) + (keys ? " keys " : " touch ") + s.where);
          p.transform().SetPosition({s.x, s.feet, 0});
          follow.Settle();
          // The fighter's body and the tile it stands on, in screen pixels.
          const Vector3 lo = cam.WorldToScreenPoint({s.x - FighterTemplate::kBodyWidth / 2, s.feet - 1, 0});
          const Vector3 hi = cam.WorldToScreenPoint({s.x + FighterTemplate::kBodyWidth / 2, s.feet + FighterTemplate::kBodyHeight, 0});
          const Rect fighter{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
          EXPECT_GE(fighter.x, 0);
          EXPECT_LE(fighter.xMax(), screen.w);
          EXPECT_GE(fighter.y, 0);
          for (const Rect& r : HudDrawn(*GameUI::instance()))
            EXPECT_FALSE(Overlap(fighter, r)) << "HUD at " << r.x << "," << r.y << " " << r.w << "x" << r.h
                                              << " over the fighter at " << fighter.x << "," << fighter.y << " "
                                              << fighter.w << "x" << fighter.h;
        }
      }
    }
}

}  // namespace
}  // namespace tb
