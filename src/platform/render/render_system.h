#pragma once
// RenderSystem: draws the frame in the engine's OnRender. Every live Drawable of the engine
// is drawn in sorting order (see drawable.h): the world through Camera::main() (cleared to
// its background colour; without a camera no world is drawn), then the screen drawables
// (widget canvases) over it. The backend decides where the pixels go.

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_context.h"
#include "platform/render/render_backend.h"

namespace tb {

class Drawable;

class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
  ~RenderSystem() override;

  void OnRender() override;
  int order() const override { return 1000; }

  RenderBackend& backend() { return *backend_; }
  DrawContext& context() { return context_; }
  // Off: frames keep the screen size but nothing is collected or drawn (headless runs, where
  // nobody sees the picture). What the game simulates does not depend on it.
  void SetDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }
  // Colour behind everything when there is no camera.
  Color clearColor{0, 0, 0, 1};
  // Counts of the last frame drawn.
  const RenderStats& lastFrame() const { return last_; }
  // Copies the next frame's pixels into `out` before it is shown (false later if the
  // backend keeps none).
  void CaptureNextFrame(Bitmap* out) { capture_ = out; }
  bool lastCaptureOk() const { return captureOk_; }

  // Every drawable of the engine, shown or not, makes ready what it will need to draw (see
  // Drawable::Prepare). Done by itself in the first frame drawn after drawables appear (a
  // scene loaded, a pool filled); call it after giving hidden text its words.
  void Prepare();
  // One drawable only: what a panel about to get other words (the next promotion) needs.
  void Prepare(Drawable& drawable);
  // A picture something will draw later (one of a pool's, a skill's icon): decoded now.
  void PrepareTexture(const Texture& texture) { context_.PrepareTexture(texture); }
  // How many whole preparations were made (one per scene loaded, about).
  uint64_t preparations() const { return preparations_; }

  // The render system of the current engine, or null.
  static RenderSystem* Current();

 private:
  struct Item {
    int layer, order;
    float z;
    uint64_t serial;
    Drawable* drawable;
  };
  void Collect(Engine& engine);

  std::unique_ptr<RenderBackend> backend_;
  DrawContext context_;
  std::vector<Item> world_, screen_;
  RenderStats last_;
  Bitmap* capture_ = nullptr;
  bool captureOk_ = false;
  bool drawing_ = true;
  uint64_t preparations_ = 0;
  uint64_t preparedUpTo_ = ~uint64_t{0};  // Drawable::nextCreationSerial() at the last preparation
};

}  // namespace tb
