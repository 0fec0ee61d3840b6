// Small value types shared by the whole engine. World units, y up; angles in degrees.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

constexpr float kPi = 3.14159265358979323846f;
constexpr float degToRad(float degrees) { return degrees * kPi / 180.0f; }
constexpr float radToDeg(float radians) { return radians * 180.0f / kPi; }

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vec2 xy() const { return {x, y}; }
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
};

inline float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Colour with components 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  friend bool operator==(Color, Color) = default;
};

// Bounds of a uniform random draw, both included (min may exceed max: they swap).
struct Range {
  float min = 0.0f;
  float max = 0.0f;
  friend bool operator==(Range, Range) = default;
};

// Axis-aligned rectangle given by its minimum corner and size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // Edges included; a rectangle of no width or no height (an interface object scaled flat)
  // contains nothing.
  bool contains(Vec2 p) const {
    return width > 0.0f && height > 0.0f && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  friend bool operator==(Rect, Rect) = default;
};

// Axis-aligned box in world space (z ignored), as a renderer's or collider's bounds.
struct Bounds {
  Vec3 min;
  Vec3 max;

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

// A 2D affine map: p' = (a*x + b*y + tx, c*x + d*y + ty). z is carried separately.
struct Affine2 {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
  float tx = 0.0f, ty = 0.0f;

  static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
    const float r = degToRad(degrees);
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, -sn * s.y, sn * s.x, cs * s.y, t.x, t.y};
  }
  // Translation, rotation (Euler degrees, applied about z, then x, then y) and scale, as seen
  // looking along +z: the plane's part of the turned object, z dropped. A half turn about y
  // mirrors x, one about x mirrors y; a quarter turn shows the object edge-on.
  static Affine2 trs(Vec2 t, Vec3 degrees, Vec2 s) {
    if (degrees.x == 0.0f && degrees.y == 0.0f) return trs(t, degrees.z, s);
    const float cx = std::cos(degToRad(degrees.x)), sx = std::sin(degToRad(degrees.x));
    const float cy = std::cos(degToRad(degrees.y)), sy = std::sin(degToRad(degrees.y));
    const float cz = std::cos(degToRad(degrees.z)), sz = std::sin(degToRad(degrees.z));
    // The upper-left 2x2 of Ry * Rx * Rz.
    return {(cy * cz + sy * sx * sz) * s.x,
            (sy * sx * cz - cy * sz) * s.y,
            cx * sz * s.x,
            cx * cz * s.y,
            t.x,
            t.y};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Vec2 applyLinear(Vec2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
  }
  Affine2 inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, -tx, -ty};
    const float id = 1.0f / det;
    const float ia = d * id, ib = -b * id, ic = -c * id, idd = a * id;
    return {ia, ib, ic, idd, -(ia * tx + ib * ty), -(ic * tx + idd * ty)};
  }
};

}  // namespace platform
