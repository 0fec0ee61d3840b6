// Convex decomposition of collider outlines. Box2D only simulates convex polygons of at most
// kMaxPolygonVertices vertices, while car outlines are concave and longer.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/physics.h"
#include "platform/physics_box2d.h"

namespace platform {
namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float signedArea(const std::vector<Vec2>& polygon) {
  float twice = 0.0f;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

// Drops repeated and collinear vertices (including across the closing edge).
std::vector<Vec2> cleanOutline(std::vector<Vec2> points, float extent) {
  const float weld = extent * 1e-6f;
  bool changed = true;
  while (changed && points.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
      const size_t n = points.size();
      const Vec2 prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
      const float lenA = length(cur - prev), lenB = length(next - cur);
      const bool duplicate = lenA <= weld;
      const bool collinear =
          std::fabs(cross(prev, cur, next)) <= 1e-6f * lenA * lenB && dot(cur - prev, next - cur) > 0.0f;
      if (duplicate || collinear) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        --i;
      }
    }
  }
  if (points.size() < 3) points.clear();
  return points;
}

int orientation(Vec2 a, Vec2 b, Vec2 c) {
  const float v = cross(a, b, c);
  return v > 0.0f ? 1 : v < 0.0f ? -1 : 0;
}

bool onSegment(Vec2 a, Vec2 b, Vec2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool segmentsTouch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const int o1 = orientation(a, b, c), o2 = orientation(a, b, d);
  const int o3 = orientation(c, d, a), o4 = orientation(c, d, b);
  if (o1 != o2 && o3 != o4) return true;
  return (o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) ||
         (o3 == 0 && onSegment(c, d, a)) || (o4 == 0 && onSegment(c, d, b));
}

// True when two edges that are not neighbours meet, or when neighbours fold back onto each other.
bool selfIntersects(const std::vector<Vec2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
      if (neighbours) continue;
      if (segmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

// Andrew's monotone chain; counter-clockwise, without collinear points.
std::vector<Vec2> convexHull(std::vector<Vec2> points) {
  std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return {};
  std::vector<Vec2> hull(points.size() * 2);
  size_t k = 0;
  for (const Vec2 p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 3) hull.clear();
  return hull;
}

// Splits a convex polygon into fans of at most kMaxPolygonVertices vertices sharing vertex 0.
std::vector<std::vector<Vec2>> splitConvex(const std::vector<Vec2>& convex) {
  const size_t maxVertices = kMaxPolygonVertices;
  if (convex.empty()) return {};
  if (convex.size() <= maxVertices) return {convex};
  std::vector<std::vector<Vec2>> fans;
  for (size_t start = 1; start + 1 < convex.size(); start += maxVertices - 2) {
    std::vector<Vec2> fan{convex[0]};
    for (size_t i = start; i < convex.size() && fan.size() < maxVertices; ++i) fan.push_back(convex[i]);
    fans.push_back(std::move(fan));
  }
  return fans;
}

bool insideOrOnTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
  return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon. Returns false when no ear can be found
// (only possible through rounding on nearly degenerate input).
bool triangulate(const std::vector<Vec2>& polygon, float minArea, std::vector<std::vector<Vec2>>& triangles) {
  std::vector<size_t> remaining(polygon.size());
  for (size_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
  while (remaining.size() > 3) {
    const size_t n = remaining.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      const size_t ia = remaining[(i + n - 1) % n], ib = remaining[i], ic = remaining[(i + 1) % n];
      const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (cross(a, b, c) <= 0.0f) continue;  // reflex corner
      bool blocked = false;
      for (size_t j = 0; j < n && !blocked; ++j) {
        const size_t k = remaining[j];
        if (k == ia || k == ib || k == ic) continue;
        const Vec2 p = polygon[k];
        if (p == a || p == b || p == c) continue;
        blocked = insideOrOnTriangle(a, b, c, p);
      }
      if (blocked) continue;
      if (cross(a, b, c) * 0.5f >= minArea) triangles.push_back({a, b, c});
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return false;
  }
  const Vec2 a = polygon[remaining[0]], b = polygon[remaining[1]], c = polygon[remaining[2]];
  if (cross(a, b, c) * 0.5f >= minArea) triangles.push_back({a, b, c});
  return true;
}

bool isConvex(const std::vector<Vec2>& polygon) {
  for (size_t i = 0, n = polygon.size(); i < n; ++i)
    if (cross(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < 0.0f) return false;
  return true;
}

// Joins p and q across their shared edge, if they have one; empty otherwise.
std::vector<Vec2> joinAcrossSharedEdge(const std::vector<Vec2>& p, const std::vector<Vec2>& q) {
  const size_t np = p.size(), nq = q.size();
  for (size_t i = 0; i < np; ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % np];
    for (size_t j = 0; j < nq; ++j) {
      if (!(q[j] == b && q[(j + 1) % nq] == a)) continue;
      // p from b round to a, then q's vertices strictly between a and b.
      std::vector<Vec2> joined;
      for (size_t k = 0; k < np; ++k) joined.push_back(p[(i + 1 + k) % np]);
      for (size_t k = 2; k < nq; ++k) joined.push_back(q[(j + k) % nq]);
      return joined;
    }
  }
  return {};
}

// Greedy merge of neighbouring convex parts while the result stays convex and small enough.
void mergeParts(std::vector<std::vector<Vec2>>& parts) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < parts.size() && !merged; ++i) {
      for (size_t j = i + 1; j < parts.size() && !merged; ++j) {
        if (parts[i].size() + parts[j].size() - 2 > static_cast<size_t>(kMaxPolygonVertices)) continue;
        std::vector<Vec2> joined = joinAcrossSharedEdge(parts[i], parts[j]);
        if (joined.empty() || !isConvex(joined)) continue;
        parts[i] = std::move(joined);
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
}

}  // namespace

ConvexDecomposition decomposePolygon(const std::vector<Vec2>& outline, Splitting how) {
  ConvexDecomposition result;
  for (const Vec2 p : outline)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return result;
  if (outline.size() < 3) return result;

  float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
  for (const Vec2 p : outline) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const float extent = std::max(maxX - minX, maxY - minY);
  // Slivers below a millionth of the bounding square carry no mass worth simulating.
  const float minArea = extent * extent * 1e-6f;

  std::vector<Vec2> polygon = cleanOutline(outline, extent);
  if (polygon.size() < 3) return result;

  auto useHull = [&] {
    result.usedHull = true;
    result.parts = splitConvex(convexHull(outline));
    return result;
  };
  if (selfIntersects(polygon)) return useHull();

  const float area = signedArea(polygon);
  if (std::fabs(area) < minArea) return result;
  if (area < 0.0f) std::reverse(polygon.begin(), polygon.end());

  if (polygon.size() <= static_cast<size_t>(kMaxPolygonVertices) && isConvex(polygon)) {
    result.parts.push_back(std::move(polygon));
    return result;
  }
  // Ear clipping from each vertex in turn, each merged: the fewest parts are kept (the first of
  // equals), since every part adds contacts against every piece it touches. A car's outline of
  // 16 points gives 4 parts on average this way instead of 5 from the first vertex alone.
  std::vector<std::vector<Vec2>> best;
  const size_t starts = how == Splitting::FewestParts ? polygon.size() : 1;
  for (size_t start = 0; start < starts; ++start) {
    std::vector<Vec2> turned = polygon;
    std::rotate(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(start), turned.end());
    std::vector<std::vector<Vec2>> parts;
    if (!triangulate(turned, minArea, parts)) continue;
    mergeParts(parts);
    if (best.empty() || parts.size() < best.size()) best = std::move(parts);
  }
  if (best.empty()) return useHull();
  result.parts = std::move(best);
  return result;
}

bool makePolygonShape(const std::vector<Vec2>& points, b2PolygonShape& shape) {
  // Box2D welds vertices closer than half the linear slop and asserts on what is left when it
  // is degenerate; weld first and check here instead.
  const float weld = 0.5f * b2_linearSlop;
  std::vector<Vec2> welded;
  for (const Vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const bool near = std::any_of(welded.begin(), welded.end(), [&](Vec2 q) { return length(p - q) < weld; });
    if (!near) welded.push_back(p);
  }
  const std::vector<Vec2> hull = convexHull(std::move(welded));
  if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  // Well above b2_epsilon, which Box2D's centroid computation requires.
  if (signedArea(hull) < 1e-6f) return false;
  b2Vec2 vertices[b2_maxPolygonVertices];
  for (size_t i = 0; i < hull.size(); ++i) vertices[i] = {hull[i].x, hull[i].y};
  shape.Set(vertices, static_cast<int32>(hull.size()));
  return true;
}

}  // namespace platform
