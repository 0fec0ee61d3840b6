#include "platform/frame_ops.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform {
namespace {

// FNV-1a.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  void mix(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  template <class T>
  void mixValue(const T& v) {
    mix(&v, sizeof v);
  }
};

// Whole pixels around a rectangle of picture coordinates, one more on each side for the
// filtering of a texture drawn between pixels.
SDL_Rect around(float left, float top, float right, float bottom) {
  const int x0 = static_cast<int>(std::floor(left)) - 1, y0 = static_cast<int>(std::floor(top)) - 1;
  const int x1 = static_cast<int>(std::ceil(right)) + 1, y1 = static_cast<int>(std::ceil(bottom)) + 1;
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool meet(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Past this share of the picture, one pass over all of it costs less than several over parts.
constexpr double kWholeShare = 0.6;

}  // namespace

DrawOp geometryOp(SDL_Texture* texture, std::vector<SDL_Vertex> vertices) {
  DrawOp op;
  op.texture = texture;
  float left = vertices.front().position.x, right = left;
  float top = vertices.front().position.y, bottom = top;
  for (const SDL_Vertex& v : vertices) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  op.bounds = around(left, top, right, bottom);
  Digest d;
  d.mixValue(texture);
  d.mix(vertices.data(), vertices.size() * sizeof(SDL_Vertex));
  op.digest = d.value;
  op.vertices = std::move(vertices);
  return op;
}

DrawOp copyOp(SDL_Texture* texture, SDL_FRect to, Uint8 alpha) {
  DrawOp op;
  op.texture = texture;
  op.copyTo = to;
  op.alpha = alpha;
  op.bounds = around(to.x, to.y, to.x + to.w, to.y + to.h);
  Digest d;
  d.mixValue(texture);
  d.mixValue(to);
  d.mixValue(alpha);
  op.digest = d.value;
  return op;
}

void replay(SDL_Renderer* renderer, const DrawOp& op) {
  if (!op.vertices.empty()) {
    SDL_RenderGeometry(renderer, op.texture, op.vertices.data(), static_cast<int>(op.vertices.size()),
                       nullptr, 0);
    return;
  }
  SDL_SetTextureAlphaMod(op.texture, op.alpha);
  SDL_RenderCopyF(renderer, op.texture, nullptr, &op.copyTo);
}

std::vector<SDL_Rect> changedAreas(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now,
                                   SDL_Rect whole) {
  // A call whose digest both frames hold draws the same pixels in both; the order of calls
  // changes only along with them.
  std::unordered_map<uint64_t, int> kept;
  for (const DrawOp& op : before) ++kept[op.digest];
  std::vector<SDL_Rect> areas;
  auto add = [&](const SDL_Rect& r) {
    SDL_Rect inside;
    if (SDL_IntersectRect(&r, &whole, &inside)) areas.push_back(inside);
  };
  std::unordered_map<uint64_t, int> matched;
  for (const DrawOp& op : now) {
    auto it = kept.find(op.digest);
    if (it != kept.end() && it->second > 0) {
      --it->second;
      ++matched[op.digest];
    } else {
      add(op.bounds);
    }
  }
  for (const DrawOp& op : before) {
    auto it = matched.find(op.digest);
    if (it != matched.end() && it->second > 0)
      --it->second;
    else
      add(op.bounds);
  }
  // Merged until no two meet, so that no pixel is drawn twice.
  for (bool merging = true; merging;) {
    merging = false;
    for (size_t i = 0; i < areas.size() && !merging; ++i)
      for (size_t j = i + 1; j < areas.size(); ++j)
        if (meet(areas[i], areas[j])) {
          areas[i] = joined(areas[i], areas[j]);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          merging = true;
          break;
        }
  }
  double area = 0.0;
  for (const SDL_Rect& r : areas) area += static_cast<double>(r.w) * r.h;
  if (area > kWholeShare * whole.w * whole.h) return {whole};
  return areas;
}

}  // namespace platform
