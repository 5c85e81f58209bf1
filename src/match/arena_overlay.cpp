/*
 * Draws the arena's invisible geometry over the picture: first the collider shapes with their
 * tags, then the limits and spawn columns held by the running Map. Update only flips the visible
 * flag; Draw collects the colliders afresh each time, so it follows objects as they come and go.
 * Everything is drawn in world coordinates.
 */
#include "match/arena_overlay.h"

#include <cmath>
#include <string>

#include "match/map.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/draw_context.h"

namespace tb {
namespace {

constexpr float kLine = 0.06f;

Color TagColor(const GameObject& o) {
  const std::string& tag = o.tag();
  if (tag == "Ground") return Color::FromRgb(0x4ADE80);
  if (tag == "Wall") return Color::FromRgb(0x334155);
  if (tag == "Lava") return Color::FromRgb(0xFB923C);
  if (tag == "Trap") return Color::FromRgb(0xF43F5E);
  if (tag == "Die") return Color::FromRgb(0xA855F7);
  if (tag == "Jump") return Color::FromRgb(0x22D3EE);
  if (tag == "JumpFall") return Color::FromRgb(0xFACC15);
  if (tag == "Back") return Color::FromRgb(0xF472B6);
  if (tag == "Hole") return Color::FromRgb(0x60A5FA);
  return Color::FromRgb(0xFFFFFF);
}

// The modulo joins the last point back to the first, so the shape closes.
void Outline(DrawContext& dc, const Vector2* p, int n, Color c) {
  for (int i = 0; i < n; ++i) dc.DrawThickLine(p[i], p[(i + 1) % n], kLine, c, false);
}

}  // namespace

ArenaOverlay::ArenaOverlay() {
  // A high order within the "UI" layer puts the lines above drawables of lower order there.
  SetSortingLayer("UI");
  SetSortingOrder(1000);
}

void ArenaOverlay::Update() {
  if (Input::GetKeyDown(KeyCode::F3)) visible = !visible;
}

void ArenaOverlay::Draw(DrawContext& dc) {
  if (!visible) return;
  // The points below are already in world space, so no model transform may apply to them.
  dc.ResetModel();
  // The list is a member so that its storage is reused from one draw to the next.
  colliders_.clear();
  engine().FindObjectsOfType(colliders_);
  TextStyle label;
  label.size = 0.32f;
  label.outlineWidth = 0.04f;
  for (Collider2D* c : colliders_) {
    if (!c->inWorld()) continue;
    Color color = TagColor(c->gameObject());
    if (c->isTrigger()) color = color.WithAlpha(0.55f);
    const Matrix2D m = c->transform().LocalToWorld();
    const bool tagged = !c->gameObject().CompareTag("Untagged");
    label.color = color;
    for (int i = 0; i < c->shapeCount(); ++i) {
      ColliderShape s = c->shape(i);
      if (s.kind == ColliderShape::Kind::Circle) {
        // A ring has one radius, so the larger axis scale is taken: radius 0.5 under a scale of 2
        // by 3 is drawn as 1.5.
        float scale = std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
        Vector2 center = m.Apply(s.center);
        dc.DrawRing(center, s.radius * scale, kLine, color);
        if (tagged) dc.DrawText(c->gameObject().tag(), {center.x - 1, center.y - 0.3f, 2, 0.6f}, label);
        continue;
      }
      Vector2 h = s.size * 0.5f;
      // Each corner goes through the matrix separately, so a rotated box keeps its true outline.
      Vector2 corners[4] = {m.Apply(s.center + Vector2{-h.x, -h.y}), m.Apply(s.center + Vector2{h.x, -h.y}),
                            m.Apply(s.center + Vector2{h.x, h.y}), m.Apply(s.center + Vector2{-h.x, h.y})};
      Outline(dc, corners, 4, color);
      // Each piece says what it is, so neighbouring layers do not read as one.
      if (tagged) {
        Vector2 center = m.Apply(s.center);
        dc.DrawText(c->gameObject().tag(), {center.x - 1, center.y - 0.3f, 2, 0.6f}, label);
      }
    }
  }

  // Without an active arena the colliders above are still shown and only the rest is left out.
  const Map* map = SceneContext::Require<Map>("Map", "ArenaOverlay");
  if (!map || !map->isActiveAndEnabled()) return;
  // Camera limits and spawn limits.
  if (map->minTf && map->maxTf) {
    Vector2 lo = map->minTf->transform().position().xy(), hi = map->maxTf->transform().position().xy();
    Vector2 box[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    Outline(dc, box, 4, Color::White().WithAlpha(0.8f));
    const Color limit = Color::FromRgb(0xE879F9);
    // A spawn limit on or outside the camera limits gets no line.
    for (float x : {map->spawnLeft, map->spawnRight})
      if (x > lo.x && x < hi.x) dc.DrawThickLine({x, lo.y}, {x, hi.y}, kLine, limit.WithAlpha(0.7f), false);
  }
  // Spawn columns: where the match puts fighters (two above the column's top tile).
  TextStyle number = label;
  number.color = Color::FromRgb(0xFDE047);
  number.size = 0.4f;
  for (const auto& [x, p] : map->maxPos) {
    // Middle of the tile's upper edge: a tile at (4, 2) gives (4.5, 3). The triangle stands on
    // that point with its tip down, and the column number sits above it.
    Vector2 foot{p.x + 0.5f, p.y + 1};
    Vector2 tri[3] = {foot, {foot.x - 0.3f, foot.y + 0.5f}, {foot.x + 0.3f, foot.y + 0.5f}};
    dc.DrawPolygon(tri, 3, number.color);
    dc.DrawText(std::to_string(x), {foot.x - 1, foot.y + 0.5f, 2, 0.6f}, number);
  }
}

}  // namespace tb
