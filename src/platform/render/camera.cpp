/*
 * Maps points between world, screen and viewport space for an orthographic camera, and finds the
 * main one. The forward conversions share one scheme: subtract the camera's position, scale to the
 * target space, then add half the target's size; the reverse ones undo those steps. Cameras stay
 * in a process-wide list from construction to destruction, and main() searches it.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/screen.h"

namespace tb {
namespace {
std::vector<Camera*>& AllCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() { AllCameras().push_back(this); }
Camera::~Camera() { std::erase(AllCameras(), this); }

// Zero or a negative value means no aspect is set.
float Camera::aspect() const { return aspect_ > 0 ? aspect_ : Screen::aspect(); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 c = transform().position();
  float ppu = pixelHeight() / viewHeight();
  // Separate from ppu because a set aspect may differ from the screen's, which stretches the
  // picture.
  float ppuX = pixelWidth() / viewWidth();
  return {(world.x - c.x) * ppuX + pixelWidth() * 0.5f, (world.y - c.y) * ppu + pixelHeight() * 0.5f,
          world.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 c = transform().position();
  float ppu = pixelHeight() / viewHeight();
  float ppuX = pixelWidth() / viewWidth();
  return {(screen.x - pixelWidth() * 0.5f) / ppuX + c.x, (screen.y - pixelHeight() * 0.5f) / ppu + c.y, c.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = transform().position();
  return {(world.x - c.x) / viewWidth() + 0.5f, (world.y - c.y) / viewHeight() + 0.5f, world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector3 c = transform().position();
  return {(viewport.x - 0.5f) * viewWidth() + c.x, (viewport.y - 0.5f) * viewHeight() + c.y, c.z};
}

Rect Camera::ViewRect() const {
  Vector3 c = transform().position();
  return {c.x - viewWidth() / 2, c.y - viewHeight() / 2, viewWidth(), viewHeight()};
}

Matrix2D Camera::WorldToPixelMatrix() const {
  Vector3 c = transform().position();
  float sy = pixelHeight() / viewHeight();
  float sx = pixelWidth() / viewWidth();
  // The negative y scale turns world up into pixel down: at 720 pixels for 10 units, a point 1
  // unit above the camera lands at 360 - 72 = 288.
  return {sx, 0, 0, -sy, pixelWidth() * 0.5f - c.x * sx, pixelHeight() * 0.5f + c.y * sy};
}

Camera* Camera::main() {
  Engine* engine = Engine::CurrentOrNull();
  Camera* first = nullptr;
  for (Camera* cam : AllCameras()) {
    // Without a current engine, cameras of any engine qualify.
    if (!cam->isActiveAndEnabled() || (engine && &cam->engine() != engine)) continue;
    if (cam->CompareTag("MainCamera")) return cam;
    if (!first) first = cam;
  }
  return first;
}

}  // namespace tb
