/*
 * Fills triangles, quads and stretched pictures into a 32-bit target with the CPU. SetTarget comes
 * first: it takes the channel layout, works out whether texels can be kept ready in that layout,
 * and opens the clip to the whole target. Quads with level edges go through a column table and,
 * once they repeat unchanged, through a pool of packed pictures; turned ones are split into
 * triangles. DrawSmoothPicture keeps a single filtered picture and copies its rows. A clear can be
 * held back until something is drawn, so that a picture covering the whole target replaces it.
 */
#include "platform/render/software_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tb {
namespace {

// x * y / 255, rounded, for bytes.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
  // Adding 128 rounds, and the second shift corrects dividing by 256 instead of 255. For 255 *
  // 255, t is 65153, t >> 8 is 254, and 65407 >> 8 gives 255, so a factor of 255 leaves the other
  // unchanged.
  uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// Source over destination by `a`: both colours in the target's layout, all four bytes at
// once in two pairs (the alpha byte comes out as a + d * (1 - a)).
[[gnu::always_inline]] inline void BlendPacked(uint32_t* p, uint32_t src, uint32_t a) {
  // Full alpha is a plain store, which also spares reading the target.
  if (a >= 255) {
    *p = src;
    return;
  }
  if (a == 0) return;
  // Alpha 128 becomes weights 129 and 127: a channel of 200 over 100 gives (25800 + 12700) >> 8 =
  // 150.
  const uint32_t aa = a + (a >> 7), ia = 256 - aa;  // 0..256, so 255 stays 255
  const uint32_t d = *p;
  // Two channels share one multiplication, 16 bits apart. The weights add up to 256, so a sum is
  // at most 255 * 256 = 65280 and cannot carry into its neighbour.
  const uint32_t rb = (((src & 0xFF00FFu) * aa + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
  // The other two channels are shifted down before multiplying, so their products already end in
  // the right bytes and need only the mask, no shift back.
  const uint32_t ag = (((src >> 8) & 0xFF00FFu) * aa + ((d >> 8) & 0xFF00FFu) * ia) & 0xFF00FF00u;
  *p = rb | ag;
}

// A row of packed texels (alpha in the top byte) over the target, as BlendPacked does it
// pixel by pixel: at alpha 255 its formula gives the source and at 0 the target, so four
// pixels go at once with no branch, in 16-bit lanes (no product passes 255 * 256).
inline void BlendRow(uint32_t* p, const uint32_t* src, int n, uint32_t keep, uint32_t opaque) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i lanes = _mm_set1_epi32(0x00FF00FF), high = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
  const __m128i k256 = _mm_set1_epi16(256);
  const __m128i keepV = _mm_set1_epi32(static_cast<int>(keep)), opaqueV = _mm_set1_epi32(static_cast<int>(opaque));
  // Loads and stores are the unaligned kind because a row may start at any x. A row of 10 pixels
  // takes two rounds here and leaves two for the loop below.
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i* at = reinterpret_cast<__m128i*>(p + i);
    const __m128i d = _mm_loadu_si128(at);
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_add_epi32(a, _mm_srli_epi32(a, 7));                  // 0..256
    // Each pixel has two 16-bit lanes, and both need its weight for the lane-wise multiplications.
    const __m128i aa = _mm_or_si128(a, _mm_slli_epi32(a, 16));   // in both lanes
    const __m128i ia = _mm_sub_epi16(k256, aa);
    // The source's alpha byte has served as the weight; it is replaced by `opaque`, so a target
    // with alpha blends towards 255 there and one without blends towards 0.
    const __m128i c = _mm_or_si128(_mm_and_si128(s, keepV), opaqueV);
    const __m128i rb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(c, lanes), aa),
                                                    _mm_mullo_epi16(_mm_and_si128(d, lanes), ia)), 8);
    const __m128i ag = _mm_and_si128(_mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(c, 8), aa),
                                                   _mm_mullo_epi16(_mm_srli_epi16(d, 8), ia)), high);
    _mm_storeu_si128(at, _mm_or_si128(rb, ag));
  }
#endif
  // Finishes what is left after the groups of four, or the whole row without SSE2; the formula is
  // the same, so the result does not depend on a pixel's place in the row.
  for (; i < n; ++i) {
    const uint32_t s = src[i];
    if (const uint32_t a = s >> 24) BlendPacked(p + i, (s & keep) | opaque, a);
  }
}

// First pixel whose centre is at or past `edge`.
inline int FirstCentre(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

// x of the edge from `top` to `bottom` (top.y < bottom.y) at height y.
inline float EdgeX(Vector2 top, Vector2 bottom, float y) {
  return top.x + (y - top.y) * (bottom.x - top.x) / (bottom.y - top.y);
}

// An attribute's change per pixel across x and y over a triangle.
struct Gradient {
  float dx, dy;
};
// Solves f1 - f0 = dx * e1.x + dy * e1.y and the same for e2 by Cramer's rule. With e1 = (10, 0),
// e2 = (0, 5) and values 0, 1, 0, invArea is 1/50, giving dx = 5/50 = 0.1 and dy = 0.
inline Gradient PlaneOf(float f0, float f1, float f2, Vector2 e1, Vector2 e2, float invArea) {
  return {((f1 - f0) * e2.y - (f2 - f0) * e1.y) * invArea, ((f2 - f0) * e1.x - (f1 - f0) * e2.x) * invArea};
}

}  // namespace

// Needed before any drawing, and again when the pixels, size or layout change. It resets the clip,
// so a clip must be set after it. Packed pictures may stay, as their keys include the colour
// layout.
void SoftwareRaster::SetTarget(const RasterTarget& target) {
  target_ = target;
  // A quad's columns are clipped to the target: this never grows in a frame.
  if (columns_.size() < static_cast<size_t>(std::max(0, target.width))) columns_.resize(static_cast<size_t>(target.width));
  // Ored into packed texels after their own alpha is masked out; zero for a target without alpha.
  opaque_ = target.aShift >= 0 ? 255u << target.aShift : 0u;
  // A packed texel carries its alpha in the byte the colour leaves free, which is the
  // target's own alpha byte when it has one.
  int used = 0;
  // Collects the bytes the colours occupy. Shifts 16, 8 and 0 set bits 0 to 2, so the free byte is
  // 3, the packed alpha sits at shift 24 and the keep mask is 0x00FFFFFF.
  for (int sh : {target.rShift, target.gShift, target.bShift})
    if (sh >= 0 && sh <= 24 && sh % 8 == 0) used |= 1 << (sh / 8);
  int free = 0;
  while (free < 4 && (used & (1 << free))) ++free;
  // Packing needs three separate whole bytes for the colours and a fourth for alpha. Any other
  // layout still draws, but Packed returns null and each quad reads its texture directly.
  packable_ = __builtin_popcount(static_cast<unsigned>(used)) == 3 && (target.aShift < 0 || target.aShift == free * 8);
  free *= 8;
  if (packable_) {
    packedAlphaShift_ = static_cast<uint32_t>(free);
    packedKeep_ = ~(255u << free);
    if (packedPixels_.size() < kPackedPixels) packedPixels_.resize(kPackedPixels);
  }
  SetClip(nullptr);
}

// The clip is half-open. The far edges are clamped from the near ones, so a rectangle off the
// target or with a negative size becomes empty, never reversed: on a width of 100, x = 120 and w =
// 30 give 100 to 100.
void SoftwareRaster::SetClip(const RectInt* clip) {
  clipX0_ = 0, clipY0_ = 0, clipX1_ = target_.width, clipY1_ = target_.height;
  if (!clip) return;
  clipX0_ = std::clamp(clip->x, 0, target_.width);
  clipY0_ = std::clamp(clip->y, 0, target_.height);
  clipX1_ = std::clamp(clip->x + clip->w, clipX0_, target_.width);
  clipY1_ = std::clamp(clip->y + clip->h, clipY0_, target_.height);
}

// Only the clip rectangle is filled; ClearNow widens the clip first for a whole frame.
void SoftwareRaster::Clear(Color32 c) {
  if (!hasTarget()) return;
  const RasterTarget& t = target_;
  const uint32_t v = Pack(c.r, c.g, c.b);
  if (clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
  // One row filled, then copied (a copy runs many times faster than a fill of 32-bit values).
  uint32_t* first = t.pixels + clipY0_ * t.pitch + clipX0_;
  const size_t n = static_cast<size_t>(clipX1_ - clipX0_);
  std::fill(first, first + n, v);
  // The pitch counts pixels, not bytes, since it is added to a 32-bit pointer; only the copy
  // length is in bytes.
  for (int y = clipY0_ + 1; y < clipY1_; ++y) std::memcpy(t.pixels + y * t.pitch + clipX0_, first, n * sizeof(uint32_t));
}

// Just notes the colour. Without a target nothing is left pending.
void SoftwareRaster::ClearBeforeDrawing(Color32 c) {
  clearPending_ = hasTarget();
  clearColor_ = c;
}

// The clip may have been narrowed since the clear was asked for, yet the clear is meant for the
// whole target, so the clip is opened for the fill and put back after it.
void SoftwareRaster::ClearNow() {
  clearPending_ = false;
  const int x0 = clipX0_, y0 = clipY0_, x1 = clipX1_, y1 = clipY1_;
  clipX0_ = 0, clipY0_ = 0, clipX1_ = target_.width, clipY1_ = target_.height;
  Clear(clearColor_);
  clipX0_ = x0, clipY0_ = y0, clipX1_ = x1, clipY1_ = y1;
}

void SoftwareRaster::DrawTriangles(const Vertex* v, int vertexCount, const int* idx, int indexCount,
                                   const Bitmap* texture) {
  // A clear still held back has to land before this call's pixels, or it would wipe them later.
  FlushClear();
  if (!hasTarget() || clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
  if (texture && texture->empty()) return;
  // One or two indices left over at the end are ignored, and a triangle with an index out of range
  // is skipped without stopping the rest.
  for (int i = 0; i + 2 < indexCount; i += 3) {
    int a = idx[i], b = idx[i + 1], c = idx[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
    Triangle(v[a], v[b], v[c], texture);
  }
}

// Walks the pixel rows between the top and bottom corner, finds where each row enters and leaves,
// and fills it in one of three ways: one flat colour, a texture under one tint, or colours stepped
// from corner to corner.
void SoftwareRaster::Triangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, const Bitmap* texture) {
  const Vector2 p0 = v0.position, e1 = v1.position - p0, e2 = v2.position - p0;
  // Twice the signed area. Both windings are drawn, since the sign cancels out in the gradients;
  // slivers are dropped before the division by it.
  const float area = e1.x * e2.y - e1.y * e2.x;
  if (!(std::fabs(area) > 1e-6f)) return;  // also drops NaN corners
  // Rows whose centres are inside, between the top and the bottom corner.
  const Vertex* s[3] = {&v0, &v1, &v2};
  // Sorted pointers serve the edges only. The gradients keep the caller's order because they are
  // measured from v0.
  std::sort(s, s + 3, [](const Vertex* x, const Vertex* y) {
    return x->position.y != y->position.y ? x->position.y < y->position.y : x->position.x < y->position.x;
  });
  const Vector2 top = s[0]->position, mid = s[1]->position, bottom = s[2]->position;
  // Start and end use the same rounding, so shapes sharing an edge neither overlap nor leave a
  // gap: an edge at 2.5 ends one shape before row 2 and starts the next at row 2, while 2.6 moves
  // both to row 3.
  const int y0 = std::max(clipY0_, FirstCentre(top.y)), y1 = std::min(clipY1_, FirstCentre(bottom.y));
  if (y0 >= y1) return;

  const bool oneColour = v0.color == v1.color && v1.color == v2.color;
  const bool flat = !texture && oneColour;
  const bool tinted = texture && oneColour;
  const float inv = 1.0f / area;
  Gradient gr{}, gg{}, gb{}, ga{}, gu{}, gv{};
  if (!oneColour) {
    gr = PlaneOf(v0.color.r, v1.color.r, v2.color.r, e1, e2, inv);
    gg = PlaneOf(v0.color.g, v1.color.g, v2.color.g, e1, e2, inv);
    gb = PlaneOf(v0.color.b, v1.color.b, v2.color.b, e1, e2, inv);
    ga = PlaneOf(v0.color.a, v1.color.a, v2.color.a, e1, e2, inv);
  }
  if (texture) {
    gu = PlaneOf(v0.uv.x, v1.uv.x, v2.uv.x, e1, e2, inv);
    gv = PlaneOf(v0.uv.y, v1.uv.y, v2.uv.y, e1, e2, inv);
  }
  const int tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
  const Color32* texels = texture ? texture->data() : nullptr;
  const RasterTarget& t = target_;

  for (int y = y0; y < y1; ++y) {
    const float yc = y + 0.5f;
    float xa = EdgeX(top, bottom, yc);
    // One side is the long edge from top to bottom, the other changes at the middle corner. A
    // level bottom edge has no height to divide by, hence the fallback to mid.x.
    float xb = yc < mid.y ? EdgeX(top, mid, yc) : (bottom.y > mid.y ? EdgeX(mid, bottom, yc) : mid.x);
    // The middle corner may lie on either side of the long edge.
    if (xa > xb) std::swap(xa, xb);
    const int x0 = std::max(clipX0_, FirstCentre(xa)), x1 = std::min(clipX1_, FirstCentre(xb));
    if (x0 >= x1) continue;
    uint32_t* p = t.pixels + y * t.pitch + x0;
    if (flat) {
      const Color32 c = v0.color;
      const uint32_t packed = Pack(c.r, c.g, c.b);
      if (c.a == 255) std::fill(p, p + (x1 - x0), packed);
      else
        for (int x = x0; x < x1; ++x, ++p) BlendPacked(p, packed, c.a);
      continue;
    }
    // Attributes at the first pixel's centre, then stepped along the row.
    const float dx = x0 + 0.5f - p0.x, dy = yc - p0.y;
    float u = v0.uv.x + gu.dx * dx + gu.dy * dy, v = v0.uv.y + gv.dx * dx + gv.dy * dy;
    if (tinted) {
      // A picture under one colour (turned sprites, sliced panels): only uv moves.
      const Color32 k0 = v0.color;
      const bool white = k0.r == 255 && k0.g == 255 && k0.b == 255;
      for (int x = x0; x < x1; ++x, ++p, u += gu.dx, v += gv.dx) {
        // The nearest texel is taken, and coordinates outside the picture repeat its border: u = 1
        // on a width of 64 gives 64, clamped to 63.
        const int tx = std::clamp(static_cast<int>(u * tw), 0, tw - 1);
        const int ty = std::clamp(static_cast<int>(v * th), 0, th - 1);
        const Color32 k = texels[ty * tw + tx];
        // Alpha is worked out before the colours, so transparent texels cost no further
        // multiplication.
        const uint32_t a = Mul255(k.a, k0.a);
        if (a == 0) continue;
        if (white) BlendPacked(p, Pack(k.r, k.g, k.b), a);
        else BlendPacked(p, Pack(Mul255(k.r, k0.r), Mul255(k.g, k0.g), Mul255(k.b, k0.b)), a);
      }
      continue;
    }
    float r = v0.color.r + gr.dx * dx + gr.dy * dy, g = v0.color.g + gg.dx * dx + gg.dy * dy;
    float b = v0.color.b + gb.dx * dx + gb.dy * dy, a = v0.color.a + ga.dx * dx + ga.dy * dy;
    for (int x = x0; x < x1; ++x, ++p) {
      // Stepping in floats can drift slightly past the corner values, so each channel is clamped
      // before it becomes an integer; the half rounds to the nearest.
      uint32_t cr = static_cast<uint32_t>(std::clamp(r, 0.0f, 255.0f) + 0.5f);
      uint32_t cg = static_cast<uint32_t>(std::clamp(g, 0.0f, 255.0f) + 0.5f);
      uint32_t cb = static_cast<uint32_t>(std::clamp(b, 0.0f, 255.0f) + 0.5f);
      uint32_t ca = static_cast<uint32_t>(std::clamp(a, 0.0f, 255.0f) + 0.5f);
      if (texels) {
        int tx = std::clamp(static_cast<int>(u * tw), 0, tw - 1), ty = std::clamp(static_cast<int>(v * th), 0, th - 1);
        const Color32 k = texels[ty * tw + tx];
        cr = Mul255(cr, k.r), cg = Mul255(cg, k.g), cb = Mul255(cb, k.b), ca = Mul255(ca, k.a);
      }
      BlendPacked(p, Pack(cr, cg, cb), ca);
      r += gr.dx, g += gg.dx, b += gb.dx, a += ga.dx, u += gu.dx, v += gv.dx;
    }
  }
}

// `content` names the texture's pixels for the packed pool and must change when they do, or an old
// picture is drawn. It matters only to upright quads; turned ones do not use it.
void SoftwareRaster::DrawQuad(const Bitmap& texture, const TexturedQuad& q, uint64_t content) {
  FlushClear();
  if (!hasTarget() || texture.empty() || clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
  const Vector2* c = q.corners;
  constexpr float kEps = 1e-3f;
  // Upright within a thousandth of a pixel. Mirrored quads pass too, but a quarter turn does not,
  // as its first edge is vertical.
  if (std::fabs(c[0].y - c[1].y) < kEps && std::fabs(c[2].y - c[3].y) < kEps && std::fabs(c[1].x - c[2].x) < kEps &&
      std::fabs(c[0].x - c[3].x) < kEps)
    return AxisAlignedQuad(texture, q, content);
  Vertex v[4] = {{c[0], q.tint, {q.u0, q.v0}},
                 {c[1], q.tint, {q.u1, q.v0}},
                 {c[2], q.tint, {q.u1, q.v1}},
                 {c[3], q.tint, {q.u0, q.v1}}};
  // Both halves compute the diagonal from the same two corners, so each pixel along it belongs to
  // exactly one of them; a half-transparent sprite would otherwise show a line there.
  Triangle(v[0], v[1], v[2], &texture);
  Triangle(v[0], v[2], v[3], &texture);
}

// Finds space at the end of the pool for `pixels` more, compacting it if needed. Pictures may
// move, so a pointer returned by Packed holds only until the next call that packs.
bool SoftwareRaster::MakeRoom(size_t pixels) {
  if (packedPixels_.size() - packedEnd_ >= pixels) return true;
  // Drop what was not drawn in the last few frames and close the gaps, lowest first.
  constexpr int64_t kKeepFrames = 3;
  PackedPicture* order[kPackedSlots];
  int n = 0;
  for (PackedPicture& e : packed_) {
    // In frame 10 a picture last used in frame 6 is dropped and one from frame 7 stays.
    if (e.made && frame_ - e.lastUsed > kKeepFrames) e = PackedPicture{};
    if (e.made) order[n++] = &e;
  }
  // Going from the lowest offset up, each picture moves down or stays, so none is written over
  // before it has been moved. A move may overlap itself, hence memmove.
  std::sort(order, order + n, [](const PackedPicture* a, const PackedPicture* b) { return a->offset < b->offset; });
  size_t end = 0;
  for (int i = 0; i < n; ++i) {
    const PackedKey& k = order[i]->key;
    const size_t size = static_cast<size_t>(k.x1 - k.x0) * static_cast<size_t>(k.y1 - k.y0);
    if (order[i]->offset != end)
      std::memmove(packedPixels_.data() + end, packedPixels_.data() + order[i]->offset, size * sizeof(uint32_t));
    order[i]->offset = end;
    end += size;
  }
  packedEnd_ = end;
  // Still false when the pictures in recent use fill the pool; the caller then draws from the
  // texture.
  return packedPixels_.size() - packedEnd_ >= pixels;
}

// Gives the quad's visible pixels, already tinted and in the target's layout, or null when they
// are not kept. Packing starts at the second request with an equal key, so a quad that moves every
// frame never pays for pixels used once.
const uint32_t* SoftwareRaster::Packed(const Bitmap& texture, const PackedKey& key, const int* columns) {
  // Content 0 means the pixels have no name and cannot be recognised again.
  if (!key.content || !packable_) return nullptr;
  const int span = key.x1 - key.x0;
  const size_t size = static_cast<size_t>(span) * static_cast<size_t>(key.y1 - key.y0);
  // No single picture may take more than a quarter of the pool, or a few large ones would keep
  // pushing out the rest.
  if (size > kPackedPixels / 4) return nullptr;
  PackedPicture* slot = nullptr;
  PackedPicture* oldest = &packed_[0];
  for (PackedPicture& e : packed_) {
    if (e.key == key) {
      slot = &e;
      break;
    }
    // The least recently used slot is replaced, though an empty slot displaces a used candidate
    // whatever its age.
    if (e.lastUsed < oldest->lastUsed || (e.key.content == 0 && oldest->key.content != 0)) oldest = &e;
  }
  // If the replaced slot had pixels, they stay behind as a gap in the pool until MakeRoom closes
  // it.
  if (!slot) {
    // First request: only remembered.
    *oldest = PackedPicture{key, 0, false, frame_};
    return nullptr;
  }
  slot->lastUsed = frame_;
  if (slot->made) return packedPixels_.data() + slot->offset;
  if (!MakeRoom(size)) return nullptr;
  slot->offset = packedEnd_;
  packedEnd_ += size;
  slot->made = true;
  uint32_t* out = packedPixels_.data() + slot->offset;
  const int tw = texture.width(), th = texture.height();
  const Color32 tint = key.tint;
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  for (int y = key.y0; y < key.y1; ++y) {
    // Must match the row formula in AxisAlignedQuad, or a quad would shift by a texel when it
    // changes from direct drawing to the packed copy.
    const float v = key.v0 + (y + 0.5f - key.top) / key.height0 * (key.v1 - key.v0);
    const Color32* row = texture.data() + std::clamp(static_cast<int>(v * th), 0, th - 1) * tw;
    for (int i = 0; i < span; ++i, ++out) {
      const Color32 k = row[columns[i]];
      if (white) {
        *out = (uint32_t{k.r} << target_.rShift) | (uint32_t{k.g} << target_.gShift) |
               (uint32_t{k.b} << target_.bShift) | (uint32_t{k.a} << packedAlphaShift_);
      } else {
        *out = (Mul255(k.r, tint.r) << target_.rShift) | (Mul255(k.g, tint.g) << target_.gShift) |
               (Mul255(k.b, tint.b) << target_.bShift) | (Mul255(k.a, tint.a) << packedAlphaShift_);
      }
    }
  }
  return packedPixels_.data() + slot->offset;
}

void SoftwareRaster::AxisAlignedQuad(const Bitmap& texture, const TexturedQuad& q, uint64_t content) {
  const Vector2* c = q.corners;
  // The signs are kept for the texture mapping, while the pixel bounds below use min and max.
  const float w = c[1].x - c[0].x, h = c[3].y - c[0].y;  // negative when mirrored
  if (std::fabs(w) < 1e-4f || std::fabs(h) < 1e-4f) return;
  const int x0 = std::max(clipX0_, FirstCentre(std::min(c[0].x, c[1].x)));
  const int x1 = std::min(clipX1_, FirstCentre(std::max(c[0].x, c[1].x)));
  const int y0 = std::max(clipY0_, FirstCentre(std::min(c[0].y, c[3].y)));
  const int y1 = std::min(clipY1_, FirstCentre(std::max(c[0].y, c[3].y)));
  if (x0 >= x1 || y0 >= y1) return;
  const int tw = texture.width(), th = texture.height();
  const Color32* texels = texture.data();
  // Texel x in 16.16 fixed point at the first column's centre, and its step per pixel.
  const double du = (q.u1 - q.u0) / w * tw;
  // Mirrored example: corners at x = 20 and 10, u from 0 to 1, 8 texels. The first column is 10,
  // so u is (10.5 - 20) / -10 * 8 = 7.6 and the step is -0.8: the picture is read from its right
  // end.
  const double u = (q.u0 + (x0 + 0.5 - c[0].x) / w * (q.u1 - q.u0)) * tw;
  // Whole-number steps add up without rounding drift and compare exactly in the key. For 32 texels
  // over 64 pixels the step is 32768 and the start 16384, giving columns 0, 0, 1, 1.
  const int64_t ustep = static_cast<int64_t>(std::llround(du * 65536.0));
  const int64_t ustart = static_cast<int64_t>(std::floor(u * 65536.0));
  const Color32 tint = q.tint;
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  const RasterTarget& t = target_;
  // The texel column of each pixel column is the same on every row: found once.
  const int span = x1 - x0;
  if (columns_.size() < static_cast<size_t>(span)) columns_.resize(static_cast<size_t>(span));
  int* cols = columns_.data();
  int64_t fu = ustart;
  // The shift rounds down for negative values too, and the clamp keeps reads inside the row when
  // the quad's u reaches past the picture.
  for (int i = 0; i < span; ++i, fu += ustep) cols[i] = std::clamp(static_cast<int>(fu >> 16), 0, tw - 1);
  const uint32_t layout = static_cast<uint32_t>(t.rShift | t.gShift << 8 | t.bShift << 16);
  // All that decides the packed pixels is in the key, including the clipped bounds and the exact
  // position: a quad moved by a fraction of a pixel, or cut by another clip, counts as a different
  // picture.
  const PackedKey key{content, tint, layout, tw, th, x0, y0, x1, y1, ustart, ustep, c[0].y, h, q.v0, q.v1};
  if (const uint32_t* packed = Packed(texture, key, cols)) {
    const uint32_t keep = packedKeep_, opaque = opaque_;
    for (int y = y0; y < y1; ++y, packed += span) {
      uint32_t* p = t.pixels + y * t.pitch + x0;
      // BlendRow reads alpha from the top byte only; with the free byte elsewhere the pixels go
      // one by one.
      if (packedAlphaShift_ == 24) {
        BlendRow(p, packed, span, keep, opaque);
        continue;
      }
      for (int i = 0; i < span; ++i) {
        const uint32_t s = packed[i];
        const uint32_t a = (s >> packedAlphaShift_) & 255u;
        if (a) BlendPacked(p + i, (s & keep) | opaque, a);
      }
    }
    return;
  }
  // Direct path, for quads seen for the first time or not packable: the same rows, columns and
  // blend, with the tint applied per pixel.
  for (int y = y0; y < y1; ++y) {
    const float v = q.v0 + (y + 0.5f - c[0].y) / h * (q.v1 - q.v0);
    const int ty = std::clamp(static_cast<int>(v * th), 0, th - 1);
    const Color32* row = texels + ty * tw;
    uint32_t* p = t.pixels + y * t.pitch + x0;
    if (white) {
      for (int i = 0; i < span; ++i, ++p) {
        const Color32 k = row[cols[i]];
        if (k.a) BlendPacked(p, Pack(k.r, k.g, k.b), k.a);
      }
      continue;
    }
    for (int i = 0; i < span; ++i, ++p) {
      const Color32 k = row[cols[i]];
      const uint32_t a = Mul255(k.a, tint.a);
      if (a) BlendPacked(p, Pack(Mul255(k.r, tint.r), Mul255(k.g, tint.g), Mul255(k.b, tint.b)), a);
    }
  }
}

// For a large backdrop: stretches the texture with bilinear filtering, keeps the result and copies
// it while it stays the same. The texture's alpha is not read; its colours replace what is under
// them. Only one picture is kept, so two of them drawn in turn would be stretched anew each time.
void SoftwareRaster::DrawSmoothPicture(const Bitmap& texture, uint64_t content, const TexturedQuad& q) {
  const Vector2* c = q.corners;
  const float w = c[1].x - c[0].x, h = c[3].y - c[0].y;
  constexpr float kEps = 1e-3f;
  const bool upright = std::fabs(c[0].y - c[1].y) < kEps && std::fabs(c[2].y - c[3].y) < kEps &&
                       std::fabs(c[1].x - c[2].x) < kEps && std::fabs(c[0].x - c[3].x) < kEps;
  // Mirrored, turned or see-through pictures cannot be copied as rows and are drawn with the
  // nearest texel instead.
  if (!upright || w <= 0 || h <= 0 || q.tint.a != 255 || texture.empty()) return DrawQuad(texture, q);
  if (!hasTarget() || clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
  // Only the part on the target is stretched and kept.
  const int x0 = std::max(0, FirstCentre(c[0].x)), x1 = std::min(target_.width, FirstCentre(c[1].x));
  // Bounded by the target, not the clip, so a changing clip does not force a new stretch.
  const int y0 = std::max(0, FirstCentre(c[0].y)), y1 = std::min(target_.height, FirstCentre(c[3].y));
  if (x0 >= x1 || y0 >= y1) return;
  Stretched& s = stretched_;
  const uint32_t layout = static_cast<uint32_t>(target_.rShift | target_.gShift << 8 | target_.bShift << 16);
  // A camera that follows the fighters moves the picture by fractions of a pixel in float
  // noise: the stretch is kept for moves below a pixel and sizes within a small fraction of
  // one, and made again only when the picture really changes place or size.
  constexpr float kSizeSlack = 1.0f / 64;
  // The comparison is with the place where the stretch was made, so small moves cannot add up
  // unnoticed. With its left edge going from -20.0 to -20.7 the picture is reused; at -21.0 it is
  // made again.
  const bool same = s.content == content && s.x0 == x0 && s.y0 == y0 && s.x1 == x1 && s.y1 == y1 && s.u0 == q.u0 &&
                    s.v0 == q.v0 && s.u1 == q.u1 && s.v1 == q.v1 && std::fabs(s.left - c[0].x) < 1 &&
                    std::fabs(s.top - c[0].y) < 1 && std::fabs(s.width - w) < kSizeSlack &&
                    std::fabs(s.height - h) < kSizeSlack && s.tint == q.tint && s.layout == layout && !s.pixels.empty();
  if (!same) {
    s.content = content, s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
    s.u0 = q.u0, s.v0 = q.v0, s.u1 = q.u1, s.v1 = q.v1, s.left = c[0].x, s.top = c[0].y, s.width = w, s.height = h;
    s.tint = q.tint;
    s.layout = layout;
    s.pixels.resize(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0));
    const int tw = texture.width(), th = texture.height();
    const Color32* texels = texture.data();
    uint32_t* out = s.pixels.data();
    // The column lookups are the same on every row: work them out once (a full-screen sky
    // is the first frame's largest cost).
    const size_t columns = static_cast<size_t>(x1 - x0);
    s.colA.resize(columns), s.colB.resize(columns), s.colF.resize(columns);
    for (int x = x0; x < x1; ++x) {
      // Half a texel is taken off so that whole numbers fall on texel centres. For 2 texels over 4
      // pixels, column 1 gives 1.5 / 4 * 2 - 0.5 = 0.25: three quarters of texel 0 and one quarter
      // of texel 1.
      const float tx = (q.u0 + (x + 0.5f - c[0].x) / w * (q.u1 - q.u0)) * tw - 0.5f;
      const int xa = std::clamp(static_cast<int>(std::floor(tx)), 0, tw - 1);
      const size_t i = static_cast<size_t>(x - x0);
      s.colA[i] = xa, s.colB[i] = std::min(xa + 1, tw - 1);
      // Before the first centre the value is negative, and clamping the weight to 0 shows the
      // border texel alone; in the example column 0 gives -0.25.
      s.colF[i] = std::clamp(tx - static_cast<float>(xa), 0.0f, 1.0f);
    }
    for (int y = y0; y < y1; ++y) {
      // Texel space, centres at half texels: blend the four around each pixel's centre.
      const float ty = (q.v0 + (y + 0.5f - c[0].y) / h * (q.v1 - q.v0)) * th - 0.5f;
      const int ya = std::clamp(static_cast<int>(std::floor(ty)), 0, th - 1), yb = std::min(ya + 1, th - 1);
      const float fy = std::clamp(ty - static_cast<float>(ya), 0.0f, 1.0f);
      for (size_t i = 0; i < columns; ++i) {
        const int xa = s.colA[i], xb = s.colB[i];
        const float fx = s.colF[i];
        const Color32 k00 = texels[ya * tw + xa], k10 = texels[ya * tw + xb];
        const Color32 k01 = texels[yb * tw + xa], k11 = texels[yb * tw + xb];
        // Blends the upper pair and the lower pair across, then the two results down. Differences
        // are taken as int, so a falling value works as well as a rising one.
        auto mix = [&](uint8_t a, uint8_t b, uint8_t cc, uint8_t d) {
          float top = a + (b - a) * fx, bottom = cc + (d - cc) * fx;
          return static_cast<uint32_t>(top + (bottom - top) * fy + 0.5f);
        };
        *out++ = Pack(Mul255(mix(k00.r, k10.r, k01.r, k11.r), q.tint.r), Mul255(mix(k00.g, k10.g, k01.g, k11.g), q.tint.g),
                      Mul255(mix(k00.b, k10.b, k01.b, k11.b), q.tint.b));
      }
    }
  }
  // A steady frame: rows copied within the clip.
  const int cx0 = std::max(x0, clipX0_), cx1 = std::min(x1, clipX1_);
  const int cy0 = std::max(y0, clipY0_), cy1 = std::min(y1, clipY1_);
  // Returning here, as above, leaves a held-back clear pending for the next draw.
  if (cx0 >= cx1 || cy0 >= cy1) return;
  // Covering the whole target, the picture replaces the frame's clear.
  if (clearPending_ && !(cx0 == 0 && cy0 == 0 && cx1 == target_.width && cy1 == target_.height)) ClearNow();
  // Reached with the clear either just done or made needless by full cover; left set, it would
  // later wipe this picture.
  clearPending_ = false;
  const int stride = x1 - x0;
  for (int y = cy0; y < cy1; ++y) {
    // Rows in the kept picture are `stride` wide and start at x0, y0, so the clipped corner is
    // found relative to those and not to the target.
    const uint32_t* from = s.pixels.data() + static_cast<size_t>(y - y0) * stride + (cx0 - x0);
    std::copy(from, from + (cx1 - cx0), target_.pixels + y * target_.pitch + cx0);
  }
}

}  // namespace tb
