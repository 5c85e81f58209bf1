/*
 * Builds a scene that shows the platform's widgets side by side: buttons, filled images, a slider,
 * a text field, layouts, a scroll list, a joystick and a popup, in front of a small drawn world.
 * Everything is set up in one pass; afterwards the scene runs on endless tweens, on listeners that
 * link one widget to another, and on one component that refreshes the joystick's read-out each
 * frame. The listeners hold references to widgets owned by the scene, so those widgets have to
 * live as long as the buttons and slider that call them. Sibling order decides what covers what,
 * which is why two places reorder objects after creating them.
 */
#include "app/ui_demo_scene.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/drawable.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/input_field.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tb {
namespace {

// A round gold coin drawn into pixels, so the demo needs no picture files.
const Sprite* CoinSprite() {
  const int n = 64;
  Bitmap bmp(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Distances are measured from pixel centres to the middle of the bitmap, which falls between
      // pixels 31 and 32, so the coin comes out symmetric.
      float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f, r = std::sqrt(dx * dx + dy * dy);
      if (r > 31) continue;
      // Lighter towards negative dx and dy, darker towards the opposite corner. On the face (r up
      // to 26) dx + dy stays within about 37 either way, so shade runs from 0.77 to 1.23 and the
      // green value peaks near 246, still inside a byte.
      float shade = 1 - (dx + dy) / 160.0f;
      Color32 c = r > 26 ? Color32{196, 128, 20, 255} : Color32{255, uint8_t(200 * shade), uint8_t(40 * shade), 255};
      // The last pixel of the rim fades out to smooth the edge: r = 30.5 gives an alpha of 127.
      // The skip above r = 31 keeps the factor from going negative.
      if (r > 30) c.a = static_cast<uint8_t>(255 * (31 - r));
      bmp.Set(x, y, c);
    }
  SpriteDef def;
  // 64 pixels at 64 per unit make the coin one world unit wide.
  def.pixelsPerUnit = 64;
  return Sprites::Create("demo/coin", std::move(bmp), def);
}

// The world behind the widgets: sky, ground and a stick figure made of meshes.
class DemoWorld final : public Drawable {
 public:
  void Draw(DrawContext& dc) override {
    dc.DrawGradientRect({-20, -6, 40, 17}, Color::FromRgb(0x3A7BD5), Color::FromRgb(0xA8D8F0));
    Vector2 hill[] = {{-20, -6}, {20, -6}, {20, -2.5f}, {8, -1.2f}, {0, -2.2f}, {-9, -1}, {-20, -2.8f}};
    dc.DrawPolygon(hill, 7, Color::FromRgb(0x4CAF50));
    // Drawn after the hill so that it covers the hill's lower edge, from y = -6 up to -4.8.
    dc.DrawRect({-20, -6, 40, 1.2f}, Color::FromRgb(0x6D4C41));
    const Color ink = Color::FromRgb(0x1B1B1B), body = Color::FromRgb(0xE53935);
    Vector2 hip{6.5f, -0.6f}, neck{6.5f, 0.9f};
    // The whole figure is drawn in wide ink first and in the body colour second, which leaves an
    // outline of (0.42 - 0.3) / 2 = 0.06 on each side. Outlining limb by limb would draw ink
    // across the joints.
    for (float w : {0.42f, 0.3f}) {
      Color c = w > 0.4f ? ink : body;
      dc.DrawThickLine(hip, neck, w, c);
      dc.DrawThickLine(hip, {6.0f, -1.8f}, w, c);
      dc.DrawThickLine(hip, {7.1f, -1.8f}, w, c);
      dc.DrawThickLine(neck, {5.6f, 0.2f}, w, c);
      dc.DrawThickLine(neck, {7.5f, 1.4f}, w, c);
    }
    dc.DrawCircle({6.5f, 1.45f}, 0.48f, ink);
    dc.DrawCircle({6.5f, 1.45f}, 0.38f, body);
  }
};

// The starting text doubles as the object's name, which stays the same when a listener changes the
// text later.
Text& Label(Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size, std::string_view text, float fontSize = 26) {
  Text& t = Ui::CreateText(parent, std::string(text), anchor, pos, size, text, fontSize);
  t.outlineWidth = 2;
  return t;
}

// Returns the image so that the caller can parent widgets to it or replace the dark tint, as the
// popup's box does.
Image& Panel(Transform& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
  Image& p = Ui::CreateImage(parent, name, anchor, pos, size, Color{0.08f, 0.1f, 0.16f, 0.72f});
  p.cornerRadius = 18;
  return p;
}

}  // namespace

void BuildUiDemoScene(Engine& engine) {
  GameObject& cam = engine.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>().orthographicSize = 5;
  engine.CreateObject("World").AddComponent<DemoWorld>().SetSortingLayer("Background");
  const Sprite* coin = CoinSprite();
  GameObject& worldCoin = engine.CreateObject("Coin");
  worldCoin.transform().SetPosition({-7, -0.5f, 0});
  worldCoin.AddComponent<SpriteRenderer>().sprite = coin;
  // Bobs between y = -0.5 and 0.5, 0.8 seconds each way, for as long as the scene lasts.
  Tweens::Move(worldCoin.transform(), {-7, 0.5f, 0}, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

  Canvas& canvas = Ui::CreateCanvas(engine, "Canvas");
  Transform& root = canvas.transform();

  Text& title = Label(root, Ui::kTop, {0, -14}, {900, 70}, "Widget sandbox", 52);
  title.outlineWidth = 3;
  title.shadowOffset = {3, -3};

  // Buttons: normal, disabled, and one that counts its clicks with a punch.
  Image& buttons = Panel(root, "Buttons", Ui::kTopLeft, {24, -96}, {400, 250});
  Label(buttons.transform(), Ui::kTop, {0, -8}, {380, 36}, "Buttons", 28);
  Button& play = Ui::CreateButton(buttons.transform(), "Play", Ui::kTopLeft, {20, -56}, {170, 70}, "Play");
  Tweens::Scale(play.transform(), 1.08f, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  Button& off = Ui::CreateButton(buttons.transform(), "Locked", Ui::kTopLeft, {210, -56}, {170, 70}, "Locked",
                                 Color::FromRgb(0x8E44AD));
  off.SetInteractable(false);
  Text& clicks = Label(buttons.transform(), Ui::kBottom, {0, 18}, {380, 40}, "Clicks: 0", 26);
  // The counter is shared because the listener runs long after this function has returned, when a
  // plain local would be gone. The label can be captured by reference, since that refers to the
  // widget itself.
  auto count = std::make_shared<int>(0);
  play.onClick.AddListener([count, &clicks] {
    clicks.SetText("Clicks: " + std::to_string(++*count));
    // A click during the half-second punch would otherwise begin the next one from a stretched
    // scale, so the running tween is stopped and the size put back to 1 first.
    Tweens::Kill(clicks.gameObject());
    clicks.transform().SetLocalScale({1, 1, 1});
    Tweens::PunchScale(clicks.transform(), {0.3f, 0.3f, 0}, 0.5f, 1, 1);
  });
  Text& held = Label(buttons.transform(), Ui::kBottom, {0, 60}, {380, 36}, "hold Play", 22);
  held.color = Color{0.8f, 0.85f, 1, 1};
  play.onDown.AddListener([&held] { held.SetText("pressed"); });
  play.onUp.AddListener([&held] { held.SetText("released"); });

  // Images: a sprite, a radial cool-down sweeping round, a vertical shade shrinking.
  Image& images = Panel(root, "Images", Ui::kTopLeft, {24, -366}, {400, 230});
  Label(images.transform(), Ui::kTop, {0, -8}, {380, 36}, "Images and fills", 28);
  Ui::CreateImage(images.transform(), "Coin", Ui::kTopLeft, {24, -60}, {100, 100}, Color::White(), coin);
  Image& cool = Ui::CreateImage(images.transform(), "Cooldown", Ui::kTopLeft, {150, -60}, {100, 100},
                                Color{0, 0, 0, 0.6f});
  // Made after the shade but needed beneath it: taking over the shade's sibling index pushes the
  // shade one place later, so it is drawn on top of the skill.
  Ui::CreateImage(images.transform(), "Skill", Ui::kTopLeft, {150, -60}, {100, 100}, Color::FromRgb(0xF39C12))
      .transform().SetSiblingIndex(cool.transform().GetSiblingIndex());
  cool.type = ImageType::Filled;
  cool.fillMethod = FillMethod::Radial360;
  cool.fillOrigin = 2;
  // Linear with Restart sweeps at an even pace for three seconds and then jumps back, like a
  // cool-down starting again. The bar below instead glides back and forth between 0.65 and 0.15.
  Tweens::Fill(cool, 0, 3).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  Image& bar = Ui::CreateImage(images.transform(), "Shade", Ui::kTopLeft, {276, -60}, {100, 100},
                               Color::FromRgb(0x16A085));
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Vertical;
  bar.fillAmount = 0.65f;
  Tweens::Fill(bar, 0.15f, 2).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
  Label(images.transform(), Ui::kBottom, {0, 14}, {380, 30}, "sprite    radial    vertical", 22);

  // Slider and text field.
  Image& inputs = Panel(root, "Inputs", Ui::kTop, {0, -96}, {420, 250});
  Label(inputs.transform(), Ui::kTop, {0, -8}, {400, 36}, "Slider and text field", 28);
  Slider& slider = Ui::CreateSlider(inputs.transform(), "Volume", Ui::kTop, {0, -70}, {340, 26});
  // Sets the value without calling listeners, so the label below has to start with the matching
  // "60%" written out by hand.
  slider.SetValueWithoutNotify(0.6f);
  Text& volume = Label(inputs.transform(), Ui::kTop, {0, -104}, {380, 32}, "Volume 60%", 24);
  slider.onValueChanged.AddListener([&volume](float v) {
    // Rounded rather than cut off: 0.596 shows as 60%, where a bare cast would show 59%.
    volume.SetText("Volume " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
  });
  InputField& name = Ui::CreateInputField(inputs.transform(), "Name", Ui::kBottom, {0, 24}, {360, 64}, "Type your name");
  name.characterLimit = 16;

  // Layouts: a row of colour swatches, a column of labels, a grid of cells.
  Image& layouts = Panel(root, "Layouts", Ui::kTop, {0, -366}, {420, 230});
  Label(layouts.transform(), Ui::kTop, {0, -8}, {400, 36}, "Layouts", 28);
  RectTransform& row = Ui::CreateRect(layouts.transform(), "Row", Ui::kTopLeft, {20, -52}, {380, 56});
  // The group places the swatches, which is why they are all created at {0, 0}. Four of 70 with
  // three gaps of 12 take 316 of the row's 380, leaving 32 on either side when centred.
  auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  h.spacing = 12;
  h.childAlignment = TextAnchor::MiddleCenter;
  for (uint32_t rgb : {0x2F80EDu, 0x9B51E0u, 0xEB5757u, 0xF2C94Cu}) {
    Image& sw = Ui::CreateImage(row.transform(), "Swatch", Ui::kCenter, {0, 0}, {70, 50}, Color::FromRgb(rgb));
    sw.cornerRadius = 10;
  }
  RectTransform& grid = Ui::CreateRect(layouts.transform(), "Grid", Ui::kBottomLeft, {20, 14}, {200, 110});
  auto& g = grid.gameObject().AddComponent<GridLayoutGroup>();
  // Four columns of 44 with three gaps of 8 fill the grid's width of 200 exactly, and the eight
  // cells make two rows, 104 of the 110 available. The cells' own size of 10 by 10 is just a
  // placeholder for this one.
  g.cellSize = {44, 48};
  g.spacing = {8, 8};
  g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g.constraintCount = 4;
  for (int i = 0; i < 8; ++i) {
    Image& cell = Ui::CreateImage(grid.transform(), "Cell", Ui::kCenter, {0, 0}, {10, 10},
                                  i % 2 ? Color::FromRgb(0x56CCF2) : Color::FromRgb(0x6FCF97));
    cell.cornerRadius = 8;
  }
  // A scroll list: a column of rows inside a masked viewport.
  Image& view = Ui::CreateImage(layouts.transform(), "List", Ui::kBottomRight, {-20, 14}, {160, 110},
                                Color{0, 0, 0, 0.25f});
  // The viewport carries both the mask and the scrolling, while the rows sit in a child column
  // that moves behind it.
  view.gameObject().AddComponent<RectMask>();
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& column = Ui::CreateRect(view.transform(), "Rows", Ui::kTopLeft, {0, 0}, {160, 10});
  auto& v = column.gameObject().AddComponent<VerticalLayoutGroup>();
  v.spacing = 4;
  // The column is created only 10 high and grows to fit its rows: 12 of 34 plus 11 gaps of 4 make
  // 452, against a viewport of 110. Without this the scroll range would not match the list.
  v.fitHeight = true;
  scroll.content = &column;
  for (int i = 1; i <= 12; ++i) {
    Button& row = Ui::CreateButton(column.transform(), "Row", Ui::kCenter, {0, 0}, {160, 34}, "Row " + std::to_string(i),
                                   Color::FromRgb(0x34495E));
    // Relies on CreateButton putting an Image on the button's own object.
    row.GetComponent<Image>()->cornerRadius = 6;
  }

  // Joystick with its read-out.
  Image& stickPanel = Panel(root, "Stick", Ui::kTopRight, {-24, -96}, {400, 500});
  Label(stickPanel.transform(), Ui::kTop, {0, -8}, {380, 36}, "Joystick", 28);
  Joystick& stick = Ui::CreateJoystick(stickPanel.transform(), "Joystick", Ui::kCenter, {0, -10}, {380, 360}, 90);
  stick.floating = false;
  stick.deadZone = 0.15f;
  Text& axes = Label(stickPanel.transform(), Ui::kBottom, {0, 14}, {380, 36}, "x 0.00  y 0.00", 26);
  struct Readout final : Component {
    // Both pointers are set straight after AddComponent, and must be before the first Update,
    // which uses them unchecked.
    Joystick* stick = nullptr;
    Text* text = nullptr;
    void Update() override {
      char buf[48];
      std::snprintf(buf, sizeof buf, "x %.2f  y %.2f", stick->Horizontal(), stick->Vertical());
      // The text is set only when the rounded figures change, so a stick at rest causes no text
      // updates.
      if (text->text != buf) text->SetText(buf);
    }
  };
  auto& readout = stickPanel.gameObject().AddComponent<Readout>();
  readout.stick = &stick;
  readout.text = &axes;

  // A popup over everything, behind a blocker that swallows touches.
  GameObject& popup = engine.CreateObject("Popup", &root);
  popup.AddComponent<RectTransform>().Stretch();
  popup.AddComponent<InputBlocker>().color = Color{0, 0, 0, 0.55f};
  Image& box = Panel(popup.transform(), "Box", Ui::kCenter, {0, 0}, {520, 300});
  // Replaces the panel's translucent tint with solid white, against which the message's dark text
  // can be read.
  box.color = Color::FromRgb(0xFFFFFF);
  Text& msg = Ui::CreateText(box.transform(), "Message", Ui::kTop, {0, -30}, {480, 150},
                             "A popup takes every touch\nuntil it is closed.", 30, Color::FromRgb(0x222222));
  msg.wrap = true;
  Button& close = Ui::CreateButton(box.transform(), "Close", Ui::kBottom, {0, 28}, {200, 70}, "Close",
                                   Color::FromRgb(0x27AE60));
  // Hidden until the button below opens it. Its children stay attached and set up, so opening and
  // closing is only a switch of the active state.
  popup.SetActive(false);
  close.onClick.AddListener([&popup] { popup.SetActive(false); });
  Button& open = Ui::CreateButton(root, "OpenPopup", Ui::kBottom, {0, 24}, {260, 70}, "Open popup",
                                  Color::FromRgb(0xE67E22));
  open.onClick.AddListener([&popup, &box] {
    popup.SetActive(true);
    // An earlier opening left the box at full size, so it is shrunk again before each one. OutBack
    // carries it slightly past 1 before it settles.
    box.transform().SetLocalScale({0.6f, 0.6f, 1});
    Tweens::Scale(box.transform(), 1, 0.35f).SetEase(Ease::OutBack);
  });
  Text& hint = Label(root, Ui::kBottomLeft, {24, 30}, {520, 36}, "F11 or Alt+Enter: full screen", 22);
  hint.alignment = TextAnchor::MiddleLeft;
  Tweens::Fade(hint, 0.35f, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  // Needed because the open button and the hint were added to the canvas after the popup and would
  // otherwise lie above its blocker.
  popup.transform().SetAsLastSibling();  // drawn, and hit, above everything else
}

}  // namespace tb
