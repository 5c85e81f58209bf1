#pragma once
// Canvas: the root of a widget tree. In screen space (the default) it covers the screen:
// its size in canvas units follows the reference resolution (1280x720), scaled so that the
// height (matchWidthOrHeight 1) or the width (0) or a blend matches, so wider phones get a
// wider canvas and anchored widgets stay at their edges. It draws after the world, on the
// "UI" layer, in sortingOrder. In world space it is a rectangle (its RectTransform's size)
// placed by its Transform among the world drawables.
//
// The canvas lays out its tree (layout groups first) only when something the layout reads
// has changed since the last time: an object, component or activity change in the tree, or a
// moved widget, anchor, size, group alpha or layout setting. It then remembers where each
// widget went and the hit targets in draw order for the widget system's top-down hit
// testing; a frame with nothing changed draws from that and hits against it.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/drawable.h"
#include "platform/ui/layout_group.h"

namespace tb {

class CanvasGroup;
class Graphic;
class LayoutGroup;
class RectTransform;
class Transform;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

class Canvas final : public Drawable {
 public:
  Canvas();

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 1;

  // Canvas units to screen pixels.
  float scaleFactor() const;
  // The player's interface scale over every screen-space canvas (1: as laid out).
  static float userScale();
  static void SetUserScale(float scale);
  // The canvas's own rectangle, lower-left at (0, 0), in canvas units.
  Rect rootRect() const;
  Vector2 ScreenToCanvas(Vector2 screen) const { return screen / scaleFactor(); }
  Vector2 CanvasToScreen(Vector2 canvas) const { return canvas * scaleFactor(); }
  // A canvas above this one in the hierarchy (this one then draws as part of it).
  Canvas* parentCanvas() const;

  DrawSpace drawSpace() const override;
  void Draw(DrawContext& context) override;
  // Every graphic of the tree, shown or not, at the scale it will be drawn at.
  void Prepare(DrawContext& context) override;

  struct HitTarget {
    Ref<Graphic> graphic;
    Matrix2D canvasToLocal;
    Rect rect;
    Rect clip;  // canvas space; hits outside a mask above the graphic miss
    bool clipped = false;
  };
  // Lays the tree out when it changed and collects its hit targets in draw order (no
  // drawing).
  void UpdateLayout();
  // How many times the tree was laid out (tests, benchmarks).
  int64_t layoutPasses() const { return layoutPasses_; }
  const std::vector<HitTarget>& hitTargets() const { return hits_; }
  // The topmost hit graphic at a canvas point, or null.
  Graphic* Raycast(Vector2 canvasPoint) const;

 private:
  struct WalkState {
    float alpha;
    bool raycasts;
    bool clipped;
    Rect clip;
  };
  // What the layout of one node reads; a node whose inputs still match needs no new layout.
  struct NodeInputs {
    Vector3 position, scale;
    float rotation = 0;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool layoutOn = false;
    Padding padding;
    int alignment = 0;
    bool fitWidth = false, fitHeight = false;
    Vector2 cellSize, spacing;
    int constraint = 0, constraintCount = 0;
    bool operator==(const NodeInputs&) const = default;
  };
  // One active node of the tree, in draw order, with its components found once.
  struct Node {
    Transform* transform;
    RectTransform* rect;
    LayoutGroup* layout;
    int layoutKind;  // 0 none, 1 horizontal, 2 vertical, 3 grid
    CanvasGroup* group;
    bool mask;
    int parent;       // index of the parent node, -1 under the canvas
    uint32_t end;     // one past the last node of this subtree
    uint32_t firstGraphic, graphicCount;
  };
  // Where the layout put a node.
  struct Placed {
    Rect rect;
    Matrix2D toCanvas;
    WalkState own;       // its graphics: alpha, raycasts, clip
    WalkState children;  // its children's (a mask clips them, not the node itself)
  };
  struct CanvasInputs {
    int screenW = 0, screenH = 0;
    CanvasRenderMode mode = CanvasRenderMode::ScreenSpace;
    Vector2 reference, ownPivot, ownSize;
    float match = 0;
    float userScale = 1;
    bool operator==(const CanvasInputs&) const = default;
  };
  void Rebuild();
  // Room in every per-node and per-graphic list for a tree of this size.
  void ReserveFor(size_t nodes, size_t graphics);
  void AddNode(Transform& node, int parent);
  // Prepares a subtree; counts its nodes and graphics, shown or not.
  void PrepareNode(DrawContext& context, Transform& node, const Matrix2D& toPixels, Vector2 scale, size_t& nodes,
                   size_t& graphics);
  NodeInputs InputsOf(const Node& node) const;
  CanvasInputs CanvasInputsNow() const;
  // True when something the layout reads moved since the last layout.
  bool Changed() const;
  void Layout();
  void EnsureLayout();

  std::vector<Node> nodes_;
  std::vector<Graphic*> graphics_;
  std::vector<Placed> placed_;
  std::vector<NodeInputs> inputs_;
  std::vector<uint8_t> graphicInputs_;  // raycastTarget per graphic
  CanvasInputs canvasInputs_;
  uint64_t builtVersion_ = ~uint64_t{0};
  bool settled_ = false;  // the last layout changed nothing it reads
  bool nested_ = false;   // under another canvas: drawn as part of that one
  bool treeCounted_ = false;
  int64_t layoutPasses_ = 0;
  std::vector<HitTarget> hits_;
};

}  // namespace tb
