#pragma once
// Triangulation of simple polygons (convex or not, either winding) by ear clipping. Used at
// load time for filled polygon attachments.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tb {

// Appends the triangles as index triples to `out`. False when the outline is not a simple
// polygon of at least three points with an area (then nothing is appended).
bool Triangulate(const std::vector<Vector2>& points, std::vector<uint16_t>& out);

}  // namespace tb
