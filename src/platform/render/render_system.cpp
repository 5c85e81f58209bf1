/*
 * Renders one frame per OnRender: collects and sorts the engine's live drawables, prepares
 * resources when new drawables have appeared, then draws the world through the main camera and the
 * screen items over it. Drawables get the shared context with its view already set.
 */
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/drawable.h"
#include "platform/render/screen.h"

namespace tb {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), context_(*backend_) {
  world_.reserve(512);
  screen_.reserve(32);
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::Collect(Engine& engine) {
  world_.clear();
  screen_.clear();
  for (Drawable* d : Drawable::All()) {
    if (!d->isActiveAndEnabled() || d->isDestroying() || &d->engine() != &engine) continue;
    Item item{d->sortingLayerIndex(), d->sortingOrder(), d->transform().position().z, d->creationSerial(), d};
    (d->drawSpace() == DrawSpace::World ? world_ : screen_).push_back(item);
  }
  auto less = [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    // Serials are unique, so equal items keep a fixed order although std::sort isn't stable.
    return a.serial < b.serial;
  };
  std::sort(world_.begin(), world_.end(), less);
  std::sort(screen_.begin(), screen_.end(), less);
}

void RenderSystem::Prepare() {
  // Recorded before the loop, so a drawable created during preparation triggers another round next
  // frame.
  preparedUpTo_ = Drawable::nextCreationSerial();
  ++preparations_;
  if (!backend_->drawsPixels()) return;
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  const std::vector<Drawable*>& all = Drawable::All();
  // Goes by index and rereads the size because preparing may construct drawables, which would
  // invalidate iterators into the registry.
  for (size_t i = 0; i < all.size(); ++i)
    if (&all[i]->engine() == engine) Prepare(*all[i]);
}

void RenderSystem::Prepare(Drawable& d) {
  if (!backend_->drawsPixels() || d.isDestroying()) return;
  if (d.drawSpace() == DrawSpace::World) {
    Camera* camera = Camera::main();
    if (!camera) return;
    context_.SetView(camera->WorldToPixelMatrix());
  } else {
    context_.SetView({});
  }
  d.Prepare(context_);
}

void RenderSystem::OnRender() {
  Engine& engine = Engine::Current();
  Vector2Int size = backend_->outputSize();
  Screen::SetSize(size.x, size.y);
  backend_->stats().Reset();
  if (!drawing_) {
    last_ = {};
    // A pending capture fails at once and its pointer is dropped, instead of waiting for a later
    // drawn frame.
    if (capture_) {
      captureOk_ = false;
      capture_ = nullptr;
    }
    return;
  }
  Collect(engine);
  // Drawables made since the last preparation: a scene or a pool was made.
  if (Drawable::nextCreationSerial() != preparedUpTo_) Prepare();

  Camera* camera = Camera::main();
  backend_->BeginFrame(camera ? camera->backgroundColor : clearColor);
  if (camera) {
    const Matrix2D view = camera->WorldToPixelMatrix();
    for (const Item& item : world_) {
      // Set again for each item to clear the model the previous drawable left behind.
      context_.SetView(view);
      // Checked again because an earlier Draw may have switched this one off since Collect.
      if (item.drawable->isActiveAndEnabled()) item.drawable->Draw(context_);
    }
  }
  for (const Item& item : screen_) {
    // The empty view makes screen units equal output pixels until the drawable sets its own.
    context_.SetView({});
    if (item.drawable->isActiveAndEnabled()) item.drawable->Draw(context_);
  }
  backend_->SetClip(nullptr);
  last_ = backend_->stats();
  if (capture_) {
    // Read before EndFrame, while the drawn frame is still at hand; each request serves one frame.
    captureOk_ = backend_->ReadPixels(*capture_);
    capture_ = nullptr;
  }
  backend_->EndFrame();
}

}  // namespace tb
