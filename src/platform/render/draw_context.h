#pragma once
// DrawContext: how drawables draw. Coordinates are in the current space — world units for
// world drawables (through the camera), canvas units for widgets — with y up; the current
// transform (view * model) maps them to output pixels. Meshes go through the backend's
// triangle drawing and cost by covered pixels in software, so keep them small and draw big
// fills as textures.
//
// Not thread-safe; valid only during the renderer's OnRender (or a test that made it).
// Scratch buffers are reused, so steady drawing allocates nothing.

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_backend.h"
#include "platform/render/text_style.h"

namespace tb {

class Sprite;
class Texture;

class DrawContext {
 public:
  explicit DrawContext(RenderBackend& backend);

  RenderBackend& backend() { return *backend_; }
  Vector2Int outputSize() const { return backend_->outputSize(); }
  const RenderStats& stats() const { return backend_->stats(); }

  // The view maps the current space to pixels (top-left origin, y down); SetView clears the
  // model. The model places local drawing coordinates in the current space.
  void SetView(const Matrix2D& view);
  const Matrix2D& view() const { return view_; }
  void SetModel(const Matrix2D& model);
  void ResetModel() { SetModel({}); }
  const Matrix2D& transform() const { return transform_; }
  // Pixels per unit of the current transform.
  float pixelsPerUnit() const;

  // The sprite at the local origin (its pivot there), one unit per pixelsPerUnit pixels.
  void DrawSprite(const Sprite& sprite, Color tint = Color::White(), bool flipX = false, bool flipY = false);
  // The sprite stretched over a rectangle (lower-left corner, size).
  void DrawSpriteRect(const Sprite& sprite, const Rect& rect, Color tint = Color::White());
  // Nine-slice: the sprite's borders keep their size (borderScale units per border pixel).
  void DrawSpriteSliced(const Sprite& sprite, const Rect& rect, Color tint = Color::White(), float borderScale = 1);
  // A texture region (uv, top-left origin) stretched over a rectangle.
  void DrawTextureRect(const Texture& texture, const Rect& rect, float u0, float v0, float u1, float v1,
                       Color tint = Color::White());

  // Triangles in the current space; indices pick vertices three at a time. Texture
  // coordinates 0..1 (top-left origin) when a texture is given.
  void DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                     const Texture* texture = nullptr);
  void DrawThickLine(Vector2 a, Vector2 b, float width, Color color, bool roundCaps = true);
  void DrawCircle(Vector2 center, float radius, Color color);
  // Radial gradient from the centre colour to the rim colour.
  void DrawCircle(Vector2 center, float radius, Color centerColor, Color rimColor);
  void DrawRing(Vector2 center, float radius, float width, Color color);
  // A simple polygon (convex or not, either winding), filled.
  void DrawPolygon(const Vector2* points, int count, Color color);
  void DrawRect(const Rect& rect, Color color);
  void DrawRoundedRect(const Rect& rect, float radius, Color color);
  void DrawGradientRect(const Rect& rect, Color top, Color bottom);

  // Text laid out in a box (lower-left corner, size) by the style's anchor.
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style);
  // Size of the text block in current-space units.
  Vector2 MeasureText(std::string_view text, const TextStyle& style);

  // What drawing would need later, made now (a panel or banner not shown yet): the text's
  // blocks (for changing text its glyph atlas, also while it is empty), a picture's pixels.
  void PrepareText(std::string_view text, const Rect& box, const TextStyle& style);
  void PrepareTexture(const Texture& texture);

  // Clips to a rectangle of the current space (its pixel bounds), nested in the clip before.
  void PushClip(const Rect& rect);
  void PopClip();

 private:
  void SubmitMesh(const Texture* texture);
  bool Quad(Vector2 topLeft, Vector2 size, TexturedQuad& out) const;
  int Segments(float radius) const;
  void AddFan(Vector2 center, Color32 centerColor, Color32 rimColor);
  void TextBlock(const TextHandle& handle, Vector2 topLeft, float scale, Color color);

  RenderBackend* backend_;
  Matrix2D view_{}, model_{}, transform_{};
  // Scratch, reused call to call.
  std::vector<Vertex> verts_;
  std::vector<int> indices_;
  std::vector<Vector2> points_;
  std::vector<int> work_;
  std::vector<RectInt> clips_;
};

// Ear-clipping triangulation of a simple polygon into `indices` (three per triangle).
// False (and a fan) when the polygon is degenerate or self-intersecting.
bool TriangulatePolygon(const Vector2* points, int count, std::vector<int>& indices, std::vector<int>& work);

}  // namespace tb
