#pragma once
// Drawable: a component that draws itself each frame. The renderer draws every live
// drawable of the current engine in order of sorting layer, then order within the layer,
// then transform z (larger z further back, drawn first), then creation.
// World drawables go through the main camera; screen drawables (widget canvases) are drawn
// after the whole world, in the same order among themselves.
//
// Sorting layers, back to front: "Background", "Default", "Map", "Item", "Character",
// "Effect", "Foreground", "UI". SortingLayers::Define replaces the list; an unknown name
// sorts as "Default" (one error line per name).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace tb {

class DrawContext;

enum class DrawSpace { World, Screen };

class SortingLayers {
 public:
  // Index of a layer, back to front; "Default"'s index for unknown names.
  static int IndexOf(std::string_view name);
  static void Define(std::vector<std::string> backToFront);
  static const std::vector<std::string>& names();
};

class Drawable : public Component {
 public:
  ~Drawable() override;

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayer(std::string_view name);
  int sortingLayerIndex() const { return sortingLayerIndex_; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  virtual DrawSpace drawSpace() const { return DrawSpace::World; }
  // Called once per rendered frame while live. World drawables get a context whose current
  // transform maps world units to pixels.
  virtual void Draw(DrawContext& context) = 0;
  // Makes ready what drawing will need, also while switched off (the renderer calls it for
  // every drawable when drawables appear, so a pooled or hidden one's first frame on screen
  // decodes and rasterises nothing). The context is set up as for Draw.
  virtual void Prepare(DrawContext&) {}

  // Every constructed drawable (live or not), for the renderer.
  static const std::vector<Drawable*>& All();
  uint64_t creationSerial() const { return serial_; }
  // The serial the next drawable made will get.
  static uint64_t nextCreationSerial();

 protected:
  Drawable();

 private:
  std::string sortingLayerName_ = "Default";
  int sortingLayerIndex_;
  int sortingOrder_ = 0;
  uint64_t serial_;
};

}  // namespace tb
