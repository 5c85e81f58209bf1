/*
 * Builds ready-made widgets in code. Each function creates an object under the given parent, adds
 * and sets up its components, and returns the main one for the caller to adjust further.
 * CreateRect is the base of all but the canvas; images and texts build on it, and the button,
 * slider, input field and joystick are put together from those. Inner parts are children of the
 * widget's own object, and their pointers are handed to the component that drives them.
 */
#include "platform/ui/ui_factory.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace tb::Ui {

Canvas& CreateCanvas(Engine& engine, std::string name, int sortingOrder) {
  Canvas& c = engine.CreateObject(std::move(name)).AddComponent<Canvas>();
  c.SetSortingOrder(sortingOrder);
  return c;
}

RectTransform& CreateRect(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& o = parent.gameObject().engine().CreateObject(std::move(name), &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  // The anchor is the pivot too, so position is the gap between matching points: anchor {1, 1}
  // with {-20, -20} sets the top-right corner 20 units in from the parent's.
  rt.Anchor(anchor, position, size);
  return rt;
}

Image& CreateImage(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size, Color color,
                   const Sprite* sprite) {
  RectTransform& rt = CreateRect(parent, std::move(name), anchor, position, size);
  Image& img = rt.gameObject().AddComponent<Image>();
  img.color = color;
  img.sprite = sprite;
  return img;
}

Text& CreateText(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                 std::string_view text, float fontSize, Color color) {
  RectTransform& rt = CreateRect(parent, std::move(name), anchor, position, size);
  Text& t = rt.gameObject().AddComponent<Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

Text& CreateOutlinedText(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                         float fontSize, Color color) {
  // Starts empty, and an empty Text draws nothing until SetText is called.
  Text& t = CreateText(parent, std::move(name), anchor, position, size, "", fontSize, color);
  t.outlineWidth = 3;
  t.outlineColor = Color{0.04f, 0.06f, 0.12f, 0.9f};
  t.shadowOffset = {0, -3};
  return t;
}

Button& CreateButton(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                     std::string_view label, Color color) {
  Image& bg = CreateImage(parent, std::move(name), anchor, position, size, color);
  // A quarter of the shorter side: 200 by 60 gives a radius of 15.
  bg.cornerRadius = std::min(size.x, size.y) * 0.25f;
  Button& b = bg.gameObject().AddComponent<Button>();
  b.targetGraphic = &bg;
  if (!label.empty()) {
    // The font follows the height up to a limit: 27 for a button 60 high, and 40 from about 89
    // upwards.
    Text& t = CreateText(bg.transform(), "Label", kCenter, {0, 0}, size, label, std::min(size.y * 0.45f, 40.0f));
    // Replaces the fixed size given above, so the label keeps filling the button if that is
    // resized.
    t.rectTransform().Stretch();
    t.outlineWidth = 2;
    t.outlineColor = Color{0, 0, 0, 0.6f};
  }
  return b;
}

Slider& CreateSlider(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                     bool showHandle) {
  Image& bg = CreateImage(parent, std::move(name), anchor, position, size, Color::FromRgb(0x1B2838));
  bg.cornerRadius = size.y * 0.5f;
  Slider& s = bg.gameObject().AddComponent<Slider>();
  s.targetGraphic = nullptr;
  Image& fill = CreateImage(bg.transform(), "Fill", kLeft, {0, 0}, size, Color::FromRgb(0x27AE60));
  fill.cornerRadius = size.y * 0.5f;
  // Leaves sizeDelta at zero, so the anchors alone set the fill's width: when the slider moves
  // anchorMax.x to 0.25, a bar 400 wide shows 100.
  fill.rectTransform().Stretch();
  s.fillRect = &fill.rectTransform();
  Image& handle = CreateImage(bg.transform(), "Handle", kLeft, {0, 0}, {size.y * 1.6f, size.y * 1.6f}, Color::White());
  handle.cornerRadius = size.y * 0.8f;
  // The slider moves only the x anchors, so y is fixed at mid-height here. The pivot goes from the
  // left edge to the centre, which puts the middle of the handle on the value.
  handle.rectTransform().anchorMin = {0, 0.5f};
  handle.rectTransform().anchorMax = {0, 0.5f};
  handle.rectTransform().pivot = {0.5f, 0.5f};
  s.handleRect = &handle.rectTransform();
  // Press and hover tints go to the handle; the fallback in Selectable::Awake would pick the
  // background on the slider's own object.
  s.targetGraphic = &handle;
  // Hidden rather than left out, so handleRect and targetGraphic still point to something.
  if (!showHandle) handle.gameObject().SetActive(false);
  // Comes after both rects are set, so the fill and handle take their places at once, without a
  // notification.
  s.SetValueWithoutNotify(0);
  return s;
}

InputField& CreateInputField(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                             std::string_view placeholder) {
  Image& bg = CreateImage(parent, std::move(name), anchor, position, size, Color::White());
  bg.cornerRadius = 10;
  float fontSize = size.y * 0.5f;
  Text& hint = CreateText(bg.transform(), "Placeholder", kCenter, {0, 0}, size, placeholder, fontSize,
                          Color{0.45f, 0.45f, 0.5f, 1});
  // The same insets as the typed text below, so the two line up: 16 units a side leave 268 of a
  // field 300 wide.
  hint.rectTransform().Stretch(16, 0, 16, 0);
  hint.alignment = TextAnchor::MiddleLeft;
  hint.font = std::string(Fonts::kRegular);
  Text& text = CreateText(bg.transform(), "Text", kCenter, {0, 0}, size, "", fontSize, Color{0.1f, 0.1f, 0.12f, 1});
  text.rectTransform().Stretch(16, 0, 16, 0);
  text.alignment = TextAnchor::MiddleLeft;
  InputField& field = bg.gameObject().AddComponent<InputField>();
  // The typed text goes first and the placeholder second; both are Text pointers, so the compiler
  // would not notice a swap.
  field.Bind(&text, &hint);
  return field;
}

Joystick& CreateJoystick(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 areaSize,
                         float radius) {
  RectTransform& area = CreateRect(parent, std::move(name), anchor, position, areaSize);
  Joystick& js = area.gameObject().AddComponent<Joystick>();
  Image& ring = CreateImage(area.transform(), "Background", kCenter, {0, 0}, {radius * 2, radius * 2},
                            Color{1, 1, 1, 0.25f});
  ring.cornerRadius = radius;
  // Neither the ring nor the knob is a pointer target, so they do not catch touches meant for the
  // area, whose object holds the Joystick.
  ring.raycastTarget = false;
  // A child of the ring, so it moves along with it. It is half as wide: a radius of 100 gives a
  // ring of 200 and a knob of 100, round because its corner radius is 50.
  Image& knob = CreateImage(ring.transform(), "Handle", kCenter, {0, 0}, {radius, radius}, Color{1, 1, 1, 0.8f});
  knob.cornerRadius = radius * 0.5f;
  knob.raycastTarget = false;
  js.background = &ring.rectTransform();
  js.handle = &knob.rectTransform();
  return js;
}

}  // namespace tb::Ui
