#pragma once
// The backend of headless runs: no SDL, no pixels. It keeps the output size it was given
// and counts what it was asked to draw; text sizes are estimated from the glyph count so
// layouts still have sizes to work with.

#include "platform/render/render_backend.h"

namespace tb {

class HeadlessRenderBackend final : public RenderBackend {
 public:
  explicit HeadlessRenderBackend(int width = 1280, int height = 720) : size_{width, height} {}

  const char* name() const override { return "headless"; }
  bool drawsPixels() const override { return false; }
  Vector2Int outputSize() const override { return size_; }
  void SetOutputSize(int width, int height) { size_ = {width, height}; }

  void BeginFrame(Color) override { ++frames_; }
  void DrawGeometry(const Texture*, const Vertex*, int, const int*, int indexCount) override {
    ++stats_.meshes;
    stats_.triangles += indexCount / 3;
  }
  void DrawQuad(const Texture&, const TexturedQuad&) override { ++stats_.quads; }
  TextHandle PrepareText(const TextRequest& request) override;
  void DrawText(const TextHandle&, const TexturedQuad&) override { ++stats_.texts; }
  void SetClip(const RectInt*) override {}
  void EndFrame() override {}
  bool ReadPixels(Bitmap&) override { return false; }

  int frames() const { return frames_; }

 private:
  Vector2Int size_;
  int frames_ = 0;
};

}  // namespace tb
