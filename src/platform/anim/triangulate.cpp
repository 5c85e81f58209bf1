/*
 * Cuts an outline into triangles by repeatedly removing convex corners that contain no other
 * remaining point. Triangulate first refuses outlines with too little area or crossing edges, then
 * walks a ring of point indices in counter-clockwise order until three are left. The sign tests in
 * the helpers rely on that order. Triangles gather in a local list and reach the caller's vector
 * only on success.
 */
#include "platform/anim/triangulate.h"

#include <cmath>

namespace tb {

namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Counter-clockwise a, b, c; points on an edge count as inside so no sliver ear is cut.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Strict signs on both sides: segments that only touch, or lie on one line, do not count as
// crossing.
bool SegmentsCross(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
  float d1 = Cross(q1, q2, p1), d2 = Cross(q1, q2, p2);
  float d3 = Cross(p1, p2, q1), d4 = Cross(p1, p2, q2);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

bool Triangulate(const std::vector<Vector2>& points, std::vector<uint16_t>& out) {
  const size_t n = points.size();
  // Indices are stored in 16 bits, which caps the point count.
  if (n < 3 || n > 65535) return false;
  float area2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2& a = points[i];
    const Vector2& b = points[(i + 1) % n];
    // Sums to twice the signed area: a unit square gives 2 counter-clockwise and -2 clockwise.
    area2 += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area2) < 1e-9f) return false;
  // Edges that cross make ear clipping produce overlapping triangles: refuse them.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      // The first and last edges share point 0, so they are neighbours like the pairs that
      // starting at i + 2 skips.
      if (i == 0 && j == n - 1) continue;
      if (SegmentsCross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) return false;
    }

  std::vector<uint16_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint16_t>(area2 > 0 ? i : n - 1 - i);  // CCW
  std::vector<uint16_t> tris;
  tris.reserve((n - 2) * 3);
  size_t guard = 0;
  while (ring.size() > 3) {
    const size_t m = ring.size();
    bool cut = false;
    for (size_t i = 0; i < m; ++i) {
      uint16_t ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      Vector2 a = points[ia], b = points[ib], c = points[ic];
      if (Cross(a, b, c) <= 1e-12f) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t k = 0; k < m && empty; ++k) {
        uint16_t ik = ring[k];
        if (ik == ia || ik == ib || ik == ic) continue;
        if (InTriangle(points[ik], a, b, c)) empty = false;
      }
      if (!empty) continue;
      tris.insert(tris.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    if (!cut) {
      // Only collinear corners remain: drop one flat corner, else give up.
      bool dropped = false;
      for (size_t i = 0; i < m; ++i) {
        Vector2 a = points[ring[(i + m - 1) % m]], b = points[ring[i]], c = points[ring[(i + 1) % m]];
        if (std::fabs(Cross(a, b, c)) <= 1e-12f) {
          ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
          dropped = true;
          break;
        }
      }
      if (!dropped || ++guard > n) return false;
    }
  }
  // A flat final triangle is left out, so the result may hold fewer than n - 2 triangles.
  if (Cross(points[ring[0]], points[ring[1]], points[ring[2]]) > 1e-12f)
    tris.insert(tris.end(), {ring[0], ring[1], ring[2]});
  if (tris.empty()) return false;
  out.insert(out.end(), tris.begin(), tris.end());
  return true;
}

}  // namespace tb
