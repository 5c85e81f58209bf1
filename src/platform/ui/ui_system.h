#pragma once
// UiSystem: delivers pointers and typing to widgets, at the start of every frame right after
// the input system. Canvases are hit top-down (higher sorting first, then the last drawn
// graphic), so a popup takes a touch before anything under it; a full-screen blocker takes
// them all. Typing goes to the focused text field.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"

namespace tb {

class Canvas;
class Component;
class Graphic;
class InputField;
class PointerHandler;

class UiSystem final : public EngineSystem {
 public:
  UiSystem();
  void OnFrameBegin() override;
  // Without a renderer (headless runs) the canvases still lay out every frame.
  void OnRender() override;
  int order() const override { return -150; }

  // The topmost graphic at a screen point (lower-left origin, pixels), or null.
  Graphic* Raycast(Vector2 screen, Canvas** canvas = nullptr);
  // The handler that a press at a screen point would reach, or null.
  Component* HandlerAt(Vector2 screen);

  void Select(InputField* field);
  void Deselect(InputField* field);
  InputField* selected() const { return selected_.Get(); }

  static UiSystem* Current();

 private:
  void GatherCanvases();
  static Component* HandlerOf(Graphic* graphic);
  struct Press {
    int pointer;
    Ref<Component> handler;
    Ref<Canvas> canvas;
    Vector2 start;  // screen position of the press
  };
  // Hands a press dragged far enough over to a list above its handler; true when it did.
  bool HandOver(Press& press, const PointerEventData& data);
  std::vector<Canvas*> canvases_;
  std::vector<Press> presses_;
  Ref<Component> hover_;
  Ref<InputField> selected_;
};

}  // namespace tb
