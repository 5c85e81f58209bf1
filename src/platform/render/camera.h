#pragma once
// Camera: an orthographic view of the world from its object's position (x, y; z ignored).
// orthographicSize is half the view's height in world units; the width follows the
// aspect (the screen's unless one is set). Screen points are output pixels from the
// lower-left corner (see Screen); viewport points go 0..1 across the view.
//
// Camera::main() is the first live camera tagged "MainCamera", else the first live camera,
// else null.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class Camera final : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // Width over height: the one set, else the screen's.
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }
  // Size of the view in world units.
  float viewHeight() const { return orthographicSize * 2; }
  float viewWidth() const { return viewHeight() * aspect(); }
  // Size in pixels of what this camera draws into (the screen).
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z of the result: the camera's z
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  // World rectangle in view (lower-left corner, size).
  Rect ViewRect() const;
  // World to output pixels with the origin at the top-left (what the renderer draws with).
  Matrix2D WorldToPixelMatrix() const;

  static Camera* main();

 private:
  float aspect_ = 0;
};

}  // namespace tb
