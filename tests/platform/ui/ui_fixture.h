/*
 * Sets up the shared engine, systems and canvas for widget tests, and gives them short helpers
 * that inject pointer events. Injected events wait until a frame runs, so a test calls Frame after
 * Down, Move or Up before it checks results; Tap does so itself.
 */
#pragma once
// A headless engine with input and widgets on a 1280x720 screen (one canvas unit per pixel).

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"

namespace tb::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : input(engine.AddSystem<InputSystem>()), ui(engine.AddSystem<UiSystem>()) {
    Screen::SetSize(1280, 720);
    canvas = &Ui::CreateCanvas(engine, "Canvas");
    // One frame runs before the test body, so the canvas has been through an update already.
    engine.RunFrames(1);
  }
  Transform& root() { return canvas->transform(); }
  void Down(Vector2 p, int id = 1) { input.InjectPointer(InputEvent::Type::PointerDown, id, p); }
  void Move(Vector2 p, int id = 1) { input.InjectPointer(InputEvent::Type::PointerMove, id, p); }
  void Up(Vector2 p, int id = 1) { input.InjectPointer(InputEvent::Type::PointerUp, id, p); }
  void Tap(Vector2 p, int id = 1) {
    Down(p, id);
    Up(p, id);
    Frame();
  }
  void Frame() { engine.RunFrames(1); }

  // Must stay declared before input and ui, which are references obtained from it in the
  // constructor's initialiser list.
  Engine engine;
  InputSystem& input;
  UiSystem& ui;
  Canvas* canvas = nullptr;
};

// Counts a button's events.
struct Counter {
  int clicks = 0, downs = 0, ups = 0;
};

}  // namespace tb::test
