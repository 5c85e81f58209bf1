/*
 * Provides by-value arithmetic with no shared state: operators and helpers return new values,
 * while the compound assignments change their left operand. Vector2 converts implicitly to Vector3
 * with z = 0, and xy() goes back by dropping z. Matrix2D carries points and directions between 2D
 * spaces, and its products read right to left. Degenerate input gets a neutral result in several
 * places: a zero vector from Normalized, the identity from Inverse, 0 from InverseLerp.
 */
#pragma once
// Small value types shared by every module: 2D/3D vectors, colours, rectangles and the
// float helpers the game code uses. World units: one tile cell is one unit; y points up.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tb {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of each component; use Mathf::Approximately on the components where rounding
  // may differ.
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Skips the square root for distance tests: (3, 4) gives 25, to be compared with a squared
  // radius such as 5 * 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float m = Magnitude();
    // Vectors of length 1e-5 or less become zero, which avoids dividing by zero. Callers therefore
    // cannot assume that the result has length 1.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Keeps the result between a and b: t = 1.5 gives b, and t = -1 gives a.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Down() { return {0, -1}; }
  static constexpr Vector2 Left() { return {-1, 0}; }
  static constexpr Vector2 Right() { return {1, 0}; }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;

  constexpr Vector2 xy() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Lets t run past the ends, for overshooting motion: from x = 0 to x = 10, t = 1.2 gives x = 12.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vector2Int&) const = default;
  constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
};

struct Vector3Int {
  int x = 0, y = 0, z = 0;
  constexpr bool operator==(const Vector3Int&) const = default;
};

// Linear RGBA with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Multiplies channel by channel, alpha included, so white leaves a colour unchanged and Clear()
  // turns any finite colour into transparent black.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Unlike the vector Lerps, t is not clamped, so a value outside 0..1 can push channels out of
  // the [0, 1] range.
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // From 0xRRGGBB or 0xRRGGBBAA-style bytes.
  static constexpr Color FromRgb(uint32_t rgb, float alpha = 1) {
    // Reads the low 24 bits, with alpha coming from the parameter alone: 0xFF8000 gives r = 1, g =
    // 128 / 255 (about 0.502) and b = 0.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

// Axis-aligned rectangle: (x, y) is the lower-left corner in world space, or the top-left
// corner in screen space, as the user of the type says.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const Rect&) const = default;
  // The low edges are inside and the high edges outside, so a point on the border of two adjoining
  // rectangles belongs to one of them. A rectangle with zero width or height contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr Vector2 Center() const { return {x + w / 2, y + h / 2}; }
  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
};

struct RectInt {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const RectInt&) const = default;
};

// 2D affine transform: maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales first, then rotates counter-clockwise (with y up), then translates. With t = (5, 0), 90
  // degrees and scale (2, 1), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2), up to
  // rounding.
  static Matrix2D TRS(Vector2 t, float rotationDeg, Vector2 scale) {
    float r = rotationDeg * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, t.x, t.y};
  }
  // The right-hand matrix acts first: (m * o).Apply(p) equals m.Apply(o.Apply(p)) up to rounding.
  // A child's world matrix is therefore parent * local, and swapping the operands changes the
  // result.
  constexpr Matrix2D operator*(const Matrix2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as directions and offsets need; use Apply for positions.
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The signed area factor: negative when the transform mirrors, zero when it flattens the plane
  // onto a line or point.
  constexpr float Determinant() const { return a * d - b * c; }
  Matrix2D Inverse() const {
    float det = Determinant();
    // A flattened transform, such as one with a zero scale axis, has no inverse; the empty braces
    // give the identity through the member defaults.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    // The last two terms undo the translation in the inverted axes. For scale 2 and tx = 6, det is
    // 4, so a becomes 0.5 and tx becomes -3; x = 1 maps to 8, and 8 maps back to 1.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
};

namespace Mathf {
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kMaxValue = std::numeric_limits<float>::max();

inline constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
  // Landing exactly on the target prevents overshoot: from 0 to 1 in steps of 0.4 the values are
  // 0.4, 0.8, 1. A negative maxDelta moves away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 near 1000, and the 1e-7 floor keeps
  // comparisons around zero usable.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}
// Rounds half to even, as the game's rounding of damage numbers expects.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Rounds towards negative infinity, so -1.5 gives -2 where a plain cast gives -1; this keeps cell
// indices even across zero.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
}  // namespace Mathf

}  // namespace tb
